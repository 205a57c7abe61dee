// The line editing a terminal does in canonical mode, done by the game itself while it holds
// the terminal in a mode of its own: the terminal's own erase, word-erase, kill, reprint,
// end-of-file and literal-next characters, and its echo (a control character as ^X, an erased
// character rubbed out by the columns it took, a tab back to the column it started at). Works on
// the terminal's own bytes (UTF-8 or GBK) one whole character at a time, so an erase takes a
// whole character; a byte that is no character of the encoding is a character of its own, shown
// as "?"; a character the game cannot keep (one GBK lacks) is refused with the bell. A line
// holds at most MAX_LINE bytes before its line end, as the kernel's does.
// It knows where on the screen each character of the line stands, after its prompt, in a window
// of known width (encoding/screen_position.h), so a rub-out that goes back over a wrapped row
// moves up to it itself: no terminal can be relied on to go back up a row at a backspace.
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

    // The line is shown after `prompt` (the terminal's bytes), which begins a row: where a
    // character stands depends on what stands before it (a tab's width, a wrap).
    void startAfter(std::string_view prompt);

    // The window is `columns` wide (0, as at first: unknown, and nothing is taken to wrap).
    // Returns whether the prompt and the line take more than one row at the old width or the new:
    // the terminal may then have moved them about (some reflow their rows at a resize), and the
    // line must be shown anew.
    bool setWidth(int columns);

    // The terminal turned out to speak `encoding` and draw ambiguous characters `ambiguous`
    // wide: the line is taken apart into characters again, and shown so from now on.
    void speak(Encoding encoding, AmbiguousWidth ambiguous);

    // The echo of the line as it stands: how the terminal would show it.
    std::string shown() const;

    // How the terminal would show `line`, a line this editor finished (with its line end, if it
    // has one), had it been typed as it stands.
    std::string echoOf(std::string_view line) const;

private:
    // Hands the line over, followed by `end` (its line end, or nothing).
    Fed finishLine(std::string_view end);
    // A byte of text: kept until it completes a character, or shows that it cannot.
    void take(char byte, std::string& echo);
    // Whole characters at the front of pending_ go into the line; with `force`, all of it.
    void resolve(bool force, std::string& echo);
    void add(std::string_view character, std::string& echo);
    void erase(std::string& echo);
    // Where the cursor stands after the prompt and the line.
    ScreenPosition end() const { return ends_.empty() ? start_ : ends_.back(); }
    // Where each character stands, from the prompt on, at the window's width.
    void layOut();
    void show(std::string_view character, std::string& echo) const;
    // The characters of `bytes` as this encoding splits them, each shown.
    std::string echoOfCharacters(std::string_view bytes) const;

    EditingKeys keys_;
    TerminalColumns columns_;
    std::string line_;
    std::vector<std::uint8_t> lengths_;  // of the line's characters, in order
    std::vector<ScreenPosition> ends_;   // where the cursor stood after each of them
    std::string pending_;                // the start of a character still to be completed
    std::string finished_;
    bool literalNext_ = false;
    std::string prompt_;
    ScreenPosition start_;  // after the prompt
    int width_ = 0;
    // A rub-out left the cursor at the start of the row below the line's end, which fills its
    // row: where the next character goes, and not where the terminal had its cursor after
    // drawing that end (in the last column, the wrap pending).
    bool belowEnd_ = false;
};
