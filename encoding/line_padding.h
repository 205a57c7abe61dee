// The padding that keeps the board's columns where the console has them, for a terminal that
// draws ambiguous characters one column wide: a character the console draws two columns wide
// and such a terminal one gets a second column, but only where something after it on its line
// has to line up, that is, where a box-drawing character follows it on the line. So a name, a
// message or the counts beside the board get no blank inside them, while every square of the
// board keeps its two columns. The characters of a line are held until that is known: until a
// box-drawing character comes (all before it are padded) or the line ends, or the output is
// handed on (none is).
#pragma once

#include <string>
#include <string_view>

class LinePadding {
public:
    // One character of the line, in the terminal's bytes, with what pads it where it is padded
    // (empty for one that needs none); `boxDrawing` where it is one of the board's strokes.
    // A line end or an escape (which may move the cursor anywhere) ends the line: what is held
    // goes before it unpadded.
    void add(std::string_view character, std::string_view padding, bool boxDrawing, std::string& out) {
        if (boxDrawing) {
            flush(true, out);
        } else if (character == "\n" || character == "\r" || character == "\x1b") {
            flush(false, out);
        }
        held_ += character;
        heldPadded_ += character;
        heldPadded_ += padding;
    }

    // What is held goes to `out` unpadded: the output is handed on.
    void flush(std::string& out) { flush(false, out); }

private:
    void flush(bool padded, std::string& out) {
        out += padded ? heldPadded_ : held_;
        held_.clear();
        heldPadded_.clear();
    }

    std::string held_;        // the characters since the last box-drawing one, as they are
    std::string heldPadded_;  // the same, each with its padding
};

// Whether `codePoint` is one of the box-drawing strokes the board is made of.
inline bool isBoxDrawing(char32_t codePoint) { return codePoint >= 0x2500 && codePoint <= 0x257F; }
