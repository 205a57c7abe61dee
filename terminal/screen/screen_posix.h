// The game's output to a POSIX descriptor, a terminal or not, and the one model of what it has
// put on the screen there. Every write goes through it; it keeps, on a full screen, the text since
// the last clear (the game's, in its GBK, and the lines the player finished, as they were shown),
// the current line (the prompt, when the game reads), the line being typed after it (lent by the
// input, OpenLine) and whether the window is wide enough for the board. One render turns that
// text into the terminal's bytes, as the Speech has it, alike for a write and for a screen drawn
// again whole (after a stop, at a resize, when a late answer changes how to speak).
//
// Not a terminal: the game's bytes, spoken as decided, clears and all. A terminal: the game's
// clear erases the screen and keeps the player's scroll-back. A full screen (the game holds the
// terminal as a full-screen program, on a screen of its own cleared for it: hold/): where the
// window is narrower than the board, the player is told how wide it must be instead, and the
// rest of the screen stands as it is. Bytes of the terminal's own (a round of the question) and
// the drawing of the open line are held until the game's next output, which takes them along, or
// until the input waits: what one read brought goes out in one write with the screen that follows
// it. Each write goes out whole; write errors are dropped and the game goes on. The descriptor
// is borrowed, not closed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/gb_codec.h"
#include "terminal/screen/clear_splitter.h"
#include "terminal/screen/open_line.h"
#include "terminal/speech/speech.h"

class Screen {
public:
    enum class Kind {
        NotATerminal,  // a pipe, a file
        Terminal,      // a terminal the game does not hold (its input is a pipe, say)
        FullScreen,    // a terminal the game holds as a full-screen program
    };

    // At most this much of the screen's text is kept: a screen that held more is drawn again as
    // its current line only, until the next clear begins a new one.
    static constexpr std::size_t KEPT = 1 << 20;

    Screen(int fd, std::shared_ptr<Speech> speech, Kind kind);

    // The game holds the terminal as a full-screen program from now on.
    void becomeFullScreen() { kind_ = Kind::FullScreen; }

    // The game's bytes, spoken as decided.
    void write(std::string_view gb) { writeTo(fd_, gb); }
    // The game's bytes for another descriptor that shows this same screen (standard error on the
    // terminal of standard output): a part of the screen as write's are, written to `fd`, and on a
    // full screen shown again on the player's once the game ends.
    void writeTo(int fd, std::string_view gb);
    // writeTo (`fd` -1: the screen's own) where the memory has run out: the game's bytes go out
    // without memory of their own, each character spoken as decided but unpadded, the clears
    // as a terminal gets them; the screen, no longer all known, is drawn again as its current line.
    void writeWithoutMemory(int fd, std::string_view gb);
    // The output has ended: a character cut short goes out as it stands.
    void finish();

    // Bytes of the terminal's own that draw nothing of the screen's text (a round of the start-up
    // question, which puts the cursor back where it found it), held until the next write or send.
    void echo(std::string_view bytes);

    // The line the player types stands after the prompt from now on (none: no read is open).
    void typeInto(OpenLine* line);
    // The open line changed, or the window did: it is drawn again (held until the next send).
    void lineChanged();
    // The player finished the open line: drawn as it was finished, it is a part of the screen's
    // text from now on, and no line is open.
    void lineFinished();

    // The way of speaking changed from `before`: where the screen on display would look otherwise
    // now (its encoding, a board's padding), or a line is open (the editor took it apart again),
    // it is drawn again whole.
    void spokeAs(const Decision& before);
    // The screen drawn again whole, as the window is now (held until the next send).
    void redraw();

    // Writes what is held: the input calls it before it waits.
    void send();

    // The current line as the terminal got it: the prompt, when the game reads.
    const std::string& prompt() const { return line_; }

    Speech& speech() { return *speech_; }
    const std::shared_ptr<Speech>& speechShared() const { return speech_; }
    Kind kind() const { return kind_; }

private:
    struct Piece {
        bool typed;         // the player's (the terminal's bytes), else the game's (GBK)
        std::string bytes;
    };
    // The columns the widest line of the board on the screen takes (0: no board), and the
    // window's (0: unknown).
    struct BoardFit {
        int needed = 0;
        int window = 0;
        bool tooNarrow() const { return window > 0 && needed > window; }
    };

    // The one render: the game's text `gb` as the terminal gets it through `out` (none: as it
    // is), line by line; with `boardInstead`, the lines of the board are left out and it stands
    // where the first of them stood (`boardShown` tells whether it has).
    void render(Transcoder* out, std::string_view gb, const std::string* boardInstead, bool& boardShown,
                std::string& bytes);
    // All the screen's text so, through `out`.
    std::string renderAll(Transcoder* out, const std::string* boardInstead);
    void keep(bool typed, std::string_view bytes);
    // A line of the game's text is complete (or ended by what the player typed): where it is a
    // line of the board, the columns it takes count for the board's fit.
    void measure(std::string_view line);
    bool ofTheBoard(std::string_view gb);
    void cleared();
    // The bytes the terminal got: what they leave on the current line.
    void shown(std::string_view bytes);
    BoardFit boardFit();
    void drawAgain(const BoardFit& fit);

    int fd_;
    std::shared_ptr<Speech> speech_;
    Kind kind_;
    ClearSplitter clears_;
    std::vector<Piece> text_;  // since the last clear, on a full screen
    std::size_t kept_ = 0;
    bool whole_ = true;  // all of it is in text_
    std::string gameLine_;  // the game's text since its last line end, not measured yet
    int boardNeeded_ = 0;   // the columns the widest line of the board takes, as spoken now
    GbCodec codec_;
    std::string line_;
    OpenLine* open_ = nullptr;
    bool narrowShown_ = false;  // the screen was last drawn for a window too narrow for its board
    std::string held_;
};
