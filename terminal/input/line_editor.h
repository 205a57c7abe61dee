// The line editing a terminal does in canonical mode, and a shell's cursor keys, done by the
// game itself while it holds the terminal in a mode of its own: the terminal's own erase,
// word-erase, kill, reprint, end-of-file and literal-next characters, and its echo (a control
// character as ^X, an erased character rubbed out by the columns it took, a tab back to the
// column it started at); Left, Right, Home, End and Delete as a shell's line editor takes them,
// anywhere in the line; any other escape sequence is one key, refused with the bell, never
// text. Works on the terminal's own bytes (UTF-8 or GBK) one whole character at a time, so an
// erase takes a whole character; a byte that is no character of the encoding is a character of
// its own, shown as "?"; a character the game cannot keep (one GBK lacks) is refused with the
// bell. A line holds at most MAX_LINE bytes before its line end, as the kernel's does.
// It knows where on the screen each character of the line stands, after its prompt, in a window
// of known width (encoding/screen_position.h), and where the terminal's cursor is: every move it
// echoes goes up or down by rows and to an absolute column, never back from a full row's pending
// wrap, where terminals disagree (mlterm puts the cursor on a wide character's first column
// there, xterm on its second).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/ambiguous_width.h"
#include "encoding/encoding_mode.h"
#include "encoding/screen_position.h"
#include "encoding/terminal_columns.h"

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
    bool visualErase = true;   // an erase rubs the character out; otherwise it is shown itself
    bool bellWhenFull = true;  // a character that no longer fits rings the bell
};

class LineEditor {
public:
    static constexpr std::size_t MAX_LINE = 4095;

    // `encoding` is the terminal's (Utf8 or Gbk, asserted); `ambiguous` how wide it draws
    // ambiguous characters, for rubbing them out.
    LineEditor(const EditingKeys& keys, Encoding encoding, AmbiguousWidth ambiguous);

    enum class Fed {
        Editing,   // the line is still open
        Finished,  // a line is finished: takeLine() has it
        Ended,     // the end-of-file character came at the start of a line: the input has ended
    };

    // Takes one typed byte; what the terminal would have echoed goes to `echo`.
    Fed feed(char byte, std::string& echo);

    // The finished line: with its line end, or, ended by the end-of-file character, without.
    std::string takeLine();

    // The input has ended (a hang-up): the line as it stands goes to `out`, as the terminal
    // would hand it over.
    void finish(std::string& out);

    // `prompt` (the terminal's bytes), which begins a row, has just been drawn, and nothing
    // after it: where a character stands depends on what stands before it (a tab's width, a
    // wrap). The line is drawn after it with redraw().
    void startAfter(std::string_view prompt);

    // The window is `columns` wide (0, as at first: unknown, and nothing is taken to wrap). What
    // stood on the screen may have moved: the line is drawn again after its prompt
    // (startAfter, redraw).
    void setWidth(int columns);

    // The terminal turned out to speak `encoding` and draw ambiguous characters `ambiguous`
    // wide: the line is taken apart into characters again, the cursor at its end, and is to be
    // drawn again (startAfter, redraw).
    void speak(Encoding encoding, AmbiguousWidth ambiguous);

    // The line drawn in full after its prompt, from where startAfter left the cursor, and the
    // cursor put back where it stands in the line.
    std::string redraw();

    // How the terminal shows the line as it stands, from its start (the cursor aside).
    std::string shown() const;

    // How the terminal would show `line`, a line this editor finished (with its line end, if it
    // has one), had it been typed as it stands.
    std::string echoOf(std::string_view line) const;

private:
    // Hands the line over, followed by `end` (its line end, or nothing).
    Fed finishLine(std::string_view end);
    // A byte of an escape sequence begun before it; false when it ends the sequence without
    // belonging to it (it is then taken as a key of its own).
    bool continueEscape(char byte, std::string& echo);
    void escapeKey(std::string_view sequence, std::string& echo);
    // A byte of text: kept until it completes a character, or shows that it cannot.
    void take(char byte, std::string& echo);
    // Whole characters at the front of pending_ go into the line; with `force`, all of it.
    void resolve(bool force, std::string& echo);
    void insert(std::string_view character, std::string& echo);
    // Takes out the characters [from, to) of the line and shows the line so.
    void remove(std::size_t from, std::size_t to, std::string& echo);
    void eraseBefore(std::string& echo);
    void moveCursor(std::size_t to, std::string& echo);
    void refuse(std::string& echo);

    // Where each character stands, from the prompt on, at the window's width.
    void layOut();
    // Where the cursor stands after the prompt and the first `count` characters.
    ScreenPosition after(std::size_t count) const { return count == 0 ? start_ : ends_[count - 1]; }
    ScreenPosition end() const { return after(lengths_.size()); }
    // The cell the next character goes in from `position`: the next row's first, where
    // `position` is a full row's pending wrap.
    ScreenPosition cellOf(ScreenPosition position) const;
    // Whether `position` is a full row's pending wrap: past the window's last column.
    bool fillsRow(ScreenPosition position) const { return width_ > 0 && position.col >= width_; }
    // The terminal drew the line up to `position`, which leaves its cursor there (its wrap
    // pending where the row is full).
    void drawnTo(ScreenPosition position) {
        at_ = position;
        wrapPending_ = fillsRow(position);
    }
    std::size_t offsetOf(std::size_t count) const;

    // The echo of the characters from the `from`th on, drawn from where the cursor stands now,
    // which is where they begin, after what stood there from there on is erased: the terminal's
    // cursor then stands after them.
    void drawFrom(std::size_t from, std::string& echo);
    // The same from wherever the cursor stands: the cursor moved first to where they begin.
    void redrawFrom(std::size_t from, std::string& echo);
    // Moves the terminal's cursor to `cell`: by rows, then to an absolute column.
    void moveTo(ScreenPosition cell, std::string& echo);
    // Moves to the line's end, as drawing it would leave the cursor (a full row's wrap pending).
    void moveToEnd(std::string& echo);
    void show(std::string_view character, std::string& echo) const;
    // How `character` shows where it begins at `at`: as show() has it, but a tab as blanks.
    std::string shownAt(std::string_view character, ScreenPosition at) const;
    // The line's characters from the `from`th on, each shown where it stands.
    std::string shownFrom(std::size_t from) const;
    // The characters of `bytes` as this encoding splits them, each shown, from `at` on.
    std::string echoOfCharacters(std::string_view bytes, ScreenPosition at) const;

    EditingKeys keys_;
    mutable TerminalColumns columns_;  // measuring asks its codec, which keeps state
    std::string line_;
    std::vector<std::uint8_t> lengths_;  // of the line's characters, in order
    std::vector<ScreenPosition> ends_;   // where the cursor stood after each of them
    std::size_t cursor_ = 0;             // characters before the cursor
    std::string pending_;                // the start of a character still to be completed
    std::string escape_;                 // an escape sequence begun
    std::string finished_;
    bool literalNext_ = false;
    std::string prompt_;
    ScreenPosition start_;  // after the prompt
    int width_ = 0;
    // Where the terminal's cursor is: a cell, or, with the wrap pending, the row a drawn
    // character filled exactly.
    ScreenPosition at_;
    bool wrapPending_ = false;
};
