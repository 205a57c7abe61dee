// The game's output to its POSIX standard output, a terminal or not, and what it has put on the
// screen. The game's GBK is spoken as the Decision says (transcoded to UTF-8, or padded for a
// terminal that draws ambiguous characters one column wide, or as it is); the current line is
// kept for the input's prompt. To a terminal, the game's clear keeps the terminal's scroll-back.
// Where the game holds the terminal as a full-screen program (fullScreen), the screen since its
// last clear is kept too, so that it can be drawn again whole (after a stop, a resize, an answer
// that changes how to speak), and the window decides how it is drawn: where it is narrower than
// the board, the player is told how wide it must be, and the rest of the screen is shown as it
// is. The terminal's own bytes (the echo of what is typed) are held until the game's next
// output, which takes them along, or until the input waits: what one read brought goes out in
// one write with the screen that follows it. Each write goes out whole; write errors are
// dropped and the game goes on. The descriptor is borrowed, not closed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "encoding/transcoder.h"
#include "terminal/question/question.h"
#include "terminal/screen/clear_splitter.h"
#include "terminal/screen/screen_line.h"
#include "terminal/screen/screen_transcript.h"

class TerminalScreen {
public:
    TerminalScreen(int fd, const Decision& decision);

    // The output is a terminal: the game's clear erases the screen and leaves the scroll-back.
    void toATerminal() { terminal_ = true; }

    // The game holds the terminal as a full-screen program, on a screen of its own cleared for
    // it (terminal_hold_posix.h): from now on the screen is kept, and drawn as the window allows.
    void fullScreen();

    // The game's bytes, spoken as decided.
    void write(std::string_view gb) { writeTo(fd_, gb); }

    // The game's bytes for another descriptor that shows this same screen (standard error on
    // the terminal of standard output): spoken and counted as write's, written to `fd`, and, on
    // a full screen, shown again on the player's once the game ends.
    void writeTo(int fd, std::string_view gb);

    // The output has ended: a character cut short goes out as it stands.
    void finish();

    // The terminal's own bytes, written as they are (held until the next write or send) and
    // not part of the screen's text: the input's echo, the question's rounds. A line end in
    // them begins a new line.
    void echo(std::string_view bytes);

    // Writes what echo holds: the input calls it before it waits.
    void send();

    // The player finished a line, shown (already) as `echo`: part of the screen from now on.
    void lineTyped(std::string_view echo);

    // The game's text on the current line, as the terminal got it: the prompt, when the game
    // reads.
    const std::string& line() const { return line_.text(); }

    const Decision& decision() const { return decision_; }

    // Speaks as `decision` from now on. Whether the screen on display would look otherwise so:
    // it is then to be drawn again (redraw).
    bool speakAs(const Decision& decision);

    // The whole screen drawn again, as echo holds its bytes: cleared, then all since its clear as
    // the window allows (or, where that was more than is kept, the current line). line() is its
    // last line, after which the input draws the line being typed before it sends.
    void redraw();

private:
    // The columns the widest line of the board on the screen takes (0: no board), and the
    // window's (0: unknown).
    struct BoardFit {
        int needed = 0;
        int window = 0;
        bool tooNarrow() const { return window > 0 && needed > window; }
    };

    // The game's bytes as the terminal gets them.
    std::string spoken(std::string_view gb);
    // A fresh way of speaking as decided now.
    ScreenTranscript::Speaker speaker() const;
    BoardFit boardFit() const;
    // redraw(), for the board's fit as it was just measured.
    void drawAgain(const BoardFit& fit);

    int fd_;
    std::string held_;  // echoed, not written yet
    Decision decision_;
    std::unique_ptr<Transcoder> toTerminal_;
    bool terminal_ = false;
    ClearSplitter clears_;
    ScreenLine line_;
    std::unique_ptr<ScreenTranscript> transcript_;  // on a full screen
    bool narrowShown_ = false;  // the board's screen was last drawn for a window too narrow
};
