// The line editing a terminal does in canonical mode, done by the game itself for the line the
// player began while the start-up question had the terminal in non-canonical mode: the
// terminal's own erase, word-erase, kill, end-of-file and literal-next characters, and its echo
// (a control character as ^X, an erased character rubbed out column by column, a tab back to the
// column it started at). Once that line
// is finished the terminal does its own editing again. Works on the terminal's own bytes (UTF-8
// or GBK), so an erase takes a whole character, and the width it had on the screen.
#pragma once

#include <string>
#include <string_view>

#include "encoding/ambiguous_width.h"
#include "encoding/encoding_mode.h"
#include "encoding/gb_codec.h"

// The editing characters (a byte each, or -1 where the terminal has it switched off) and the
// echo, as the player's terminal mode has them.
struct EditingKeys {
    int erase = 0x7F;
    int wordErase = 0x17;
    int kill = 0x15;
    int endOfFile = 0x04;
    int endOfLine = -1;
    int endOfLine2 = -1;
    int literalNext = 0x16;
    bool echo = true;         // the typed characters are shown
    bool echoControl = true;  // a control character is shown as ^X
    bool visualErase = true;  // an erase rubs the character out; otherwise it is shown itself
};

class LineEditor {
public:
    // `encoding` is the terminal's (Utf8 or Gbk); `ambiguous` how wide it draws ambiguous
    // characters, for rubbing them out.
    LineEditor(const EditingKeys& keys, Encoding encoding, AmbiguousWidth ambiguous);

    // Edits `typed` into the line. Each finished line goes to `finished`: with its line end, or,
    // ended by the end-of-file character, without it. What the terminal would have echoed goes
    // to `echo`. Returns false when the end-of-file character came at the start of a line: the
    // input has ended there, and the rest of `typed` is dropped.
    bool feed(std::string_view typed, std::string& finished, std::string& echo);

    // The input has ended (a hang-up): the line as it stands goes to `finished`, as the
    // terminal would hand it over.
    void finish(std::string& finished) {
        finished += line_;
        line_.clear();
        literalNext_ = false;
    }

    // A line has been begun and not yet finished.
    bool editing() const { return !line_.empty() || literalNext_; }

    // The line is shown from `column` of the screen on (0 until said): a tab's width depends on
    // where it starts.
    void startAt(int column) { startColumn_ = column; }

    // The column after `text` (the terminal's bytes, shown as they are) drawn from column 0.
    int columnsOf(std::string_view text) { return columnAfter(text, 0); }

    // The echo of the line as it stands: how the terminal would show it.
    std::string shown() const { return echoOf(line_); }

    // How the terminal would show `line`, a line this editor finished (with its line end, if it
    // has one), had it been typed as it stands.
    std::string echoOf(std::string_view line) const;

private:
    void erase(std::string& echo);
    void show(std::string_view character, std::string& echo) const;
    // Where the last character of the line starts.
    std::size_t lastCharacterStart() const;
    // How long the character that starts `rest` is (at least one byte).
    std::size_t characterLength(std::string_view rest) const;
    // How many columns `character` took on the screen when it was echoed (not a tab).
    int columns(std::string_view character);
    // The column after `text` drawn from `column`, a tab moving on to the next tab stop.
    int columnAfter(std::string_view text, int column);

    EditingKeys keys_;
    Encoding encoding_;
    AmbiguousWidth ambiguous_;
    GbCodec codec_;
    std::string line_;
    bool literalNext_ = false;
    int startColumn_ = 0;
};
