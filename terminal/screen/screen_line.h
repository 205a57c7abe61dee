// What the game's output has put on the terminal's current line: the bytes written since the
// last line end, as the terminal got them (transcoded and padded), with escape sequences and
// what stood before them left out. The terminal's screen keeps it, told what the game wrote and
// where the input's echo ended a line; the input uses it, as it edits a line, for the column
// that line starts at and to show the prompt again after a stop.
#pragma once

#include <string>
#include <string_view>

class ScreenLine {
public:
    // The terminal got `bytes` from the game.
    void wrote(std::string_view bytes) {
        for (const char c : bytes) take(c);
    }

    // The terminal got a line end from elsewhere (the input's echo).
    void lineEnded() { text_.clear(); }

    // The game's text since the last line end: the prompt, when the game reads.
    const std::string& text() const { return text_; }

private:
    void take(char c) {
        if (state_ == State::Escape) {
            state_ = c == '[' ? State::Csi : State::Text;  // ESC 7, ESC 8 and the like end here
            return;
        }
        if (state_ == State::Csi) {
            if (c >= 0x40 && c <= 0x7E) state_ = State::Text;
            return;
        }
        if (c == '\x1b') {
            // A clear or a cursor movement: what was written before no longer leads up to the
            // cursor.
            text_.clear();
            state_ = State::Escape;
        } else if (c == '\n' || c == '\r') {
            text_.clear();
        } else {
            text_ += c;
        }
    }

    enum class State { Text, Escape, Csi };
    State state_ = State::Text;
    std::string text_;
};
