// The line editing a terminal does in canonical mode, and a shell's cursor keys, done by the
// game itself while it holds the terminal in a mode of its own: the terminal's own erase,
// word-erase, kill, reprint, end-of-file and literal-next characters, and its echo (a control
// character as ^X or not, echo or none); Left, Right, Home, End and Delete as a shell's line
// editor takes them, anywhere in the line; any other escape sequence is one key, refused with
// the bell, never text. Works on the terminal's own bytes (UTF-8 or GBK, as the Speech has it
// now) one whole character at a time, so an erase takes a whole character; a byte that is no
// character of the encoding is a character of its own, shown as "?"; a character the game cannot
// keep (one GBK lacks) is refused with the bell. A line holds at most MAX_LINE bytes before its
// line end, as the kernel's does.
//
// One state (the line's bytes and the cursor in them) and one refresh, as small line editors
// are written: whenever the line changed it is drawn again after its prompt from the first cell
// that shows otherwise than the last drawing left it (move there, erase from there, write the
// rest, put the cursor where it stands in the line), so that a character typed at the end costs
// only itself on a slow link. Every move goes
// up or down by rows and to an absolute column (ESC [ n G), never back from a full row's pending
// wrap, where terminals disagree (mlterm puts the cursor on a wide character's first column
// there, xterm on its second); a tab shows as blanks up to the next tab stop, the same on every
// terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/screen_position.h"
#include "terminal/screen/open_line.h"
#include "terminal/speech/speech.h"

// The editing characters (a byte each, or -1 where the terminal has it switched off) and the
// echo, as the player's terminal mode has them.
struct EditingKeys {
    int erase = 0x7F;
    int wordErase = 0x17;
    int kill = 0x15;
    int reprint = 0x12;
    int endOfFile = 0x04;
    int endOfLine = -1;
    int endOfLine2 = -1;
    int literalNext = 0x16;
    bool echo = true;          // the typed characters are shown
    bool echoNewline = false;  // a line end is shown even without echo
    bool echoControl = true;   // a control character is shown as ^X
    bool bellWhenFull = true;  // a character that no longer fits rings the bell
};

class LineEditor : public OpenLine {
public:
    static constexpr std::size_t MAX_LINE = 4095;

    // `speech` says how the terminal speaks, now and whenever it changes.
    LineEditor(const EditingKeys& keys, Speech& speech);

    enum class Fed {
        Editing,   // the line is still open
        Finished,  // a line is finished: takeLine() has it
        Ended,     // the end-of-file character came at the start of a line: the input has ended
    };

    // Takes one typed byte. What shows changes only at the next drawing.
    Fed feed(char byte);

    // The finished line: with its line end, or, ended by the end-of-file character, without.
    std::string takeLine();

    // The input has ended (a hang-up): the line as it stands goes to `out`, as the terminal
    // would hand it over.
    void finish(std::string& out);

    // The line drawn again (OpenLine): and, where it was finished since the last drawing, drawn
    // as it was finished, with its line end; where a reprint came, again on a row of its own.
    std::string drawAfter(std::string_view prompt, int width, bool fresh) override;
    std::string finishedRow() const override { return shownFinished_ + (finishedWithLineEnd_ ? "\n" : ""); }

    // The line as it stands and the cursor's place in it, for a test's look.
    const std::string& line() const { return line_; }
    std::size_t cursor() const { return cursor_; }

private:
    // One character of a line, laid out: its bytes, how it shows, where the cursor stands after it.
    struct Cell {
        std::size_t offset;
        std::size_t length;
        std::string shown;
        ScreenPosition end;
    };

    // A byte of an escape sequence begun before it; false when it ends the sequence without
    // belonging to it (it is then taken as a key of its own).
    bool continueEscape(char byte);
    void escapeKey(std::string_view sequence);
    // A byte of text: kept until it completes a character, or shows that it cannot.
    void take(char byte);
    // Whole characters at the front of pending_ go into the line; with `force`, all of it.
    void resolve(bool force);
    void insert(std::string_view character);
    void erase(std::size_t from, std::size_t to);  // bytes [from, to) of the line
    Fed finishLine(std::string_view end);
    void refuse();

    // How long the line's character at the front of `rest` is, as the terminal speaks now.
    std::size_t lengthAt(std::string_view rest) const;
    // Where each character of the line stands.
    std::vector<std::size_t> characterStarts() const;
    std::size_t before(std::size_t offset) const;  // the start of the character before `offset`
    std::size_t after(std::size_t offset) const;   // the end of the character at `offset`
    std::vector<Cell> layOut(std::string_view line, int width);
    std::string shownAt(std::string_view character, ScreenPosition at, int width);
    std::string shown(std::string_view character);
    // Draws `cells` over what the last drawing left (shown_), from the first that differs, and
    // leaves the cursor at their end as drawing them does (its wrap pending at a full row).
    void draw(const std::vector<Cell>& cells, int width, std::string& out);
    void moveTo(ScreenPosition cell, std::string& out);
    // Puts the cursor at the end of `cells` as drawing them leaves it.
    void moveToEnd(const std::vector<Cell>& cells, int width, std::string& out);
    ScreenPosition cellOf(ScreenPosition position, int width) const;
    bool fillsRow(ScreenPosition position, int width) const { return width > 0 && position.col >= width; }

    EditingKeys keys_;
    Speech& speech_;
    // The state: the line, the cursor (bytes before it), what is begun.
    std::string line_;
    std::size_t cursor_ = 0;
    std::string pending_;  // the start of a character still to be completed
    std::string escape_;   // an escape sequence begun
    bool literalNext_ = false;
    // What the next drawing owes besides the line: the bell, a reprint, a line finished.
    int bells_ = 0;
    bool reprint_ = false;
    bool drawFinished_ = false;
    std::string finished_;      // the line handed over, with its line end
    std::string finishedText_;  // ... without it
    std::string endEcho_;       // how its line end shows
    std::string shownFinished_;
    bool finishedWithLineEnd_ = false;
    // The view: where the line begins, and where the terminal's cursor is (its wrap pending
    // where a drawn character filled its row), in rows from the prompt's.
    ScreenPosition start_;
    ScreenPosition at_;
    bool wrapPending_ = false;
    std::vector<Cell> shown_;  // what the last drawing left after the prompt
};
