// The game's output to its POSIX standard output, a terminal or not, and what it has put on the
// screen. The game's GBK is spoken as the Decision says (transcoded to UTF-8, or padded for a
// terminal that draws ambiguous characters one column wide, or as it is); the current line is
// kept for the input's prompt; and while the start-up question may still change how to speak, a
// transcript of the screen is kept too, so that an answer that comes late and changes how the
// screen on display should look draws it again. The terminal's own bytes (the echo of what is
// typed) are held until the game's next output, which takes them along, or until the input
// waits: what one read brought goes out in one write with the screen that follows it. Each
// write goes out whole; write errors are dropped and the game goes on. The descriptor is
// borrowed, not closed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "encoding/transcoder.h"
#include "terminal/question/question.h"
#include "terminal/screen/screen_line.h"
#include "terminal/screen/screen_transcript.h"

class TerminalScreen {
public:
    TerminalScreen(int fd, const Decision& decision);

    // The game's bytes, spoken as decided.
    void write(std::string_view gb) { writeTo(fd_, gb); }

    // The game's bytes for another descriptor that shows this same screen (standard error on
    // the terminal of standard output): spoken and counted as write's, written to `fd`.
    void writeTo(int fd, std::string_view gb);

    // The output has ended: a character cut short goes out as it stands.
    void finish();

    // The terminal's own bytes, written as they are (held until the next write or send) and
    // not part of the screen's text: the input's echo, the question's rounds. A line end in
    // them begins a new line.
    void echo(std::string_view bytes);

    // Writes what echo holds: the input calls it before it waits.
    void send();

    // The current line's prompt (line()) drawn again, as echo holds its bytes: after the
    // terminal's `before` (a carriage return, a line end) and with `after` (the line being
    // typed, an erase) behind it. The prompt stays the current line's text.
    void promptAgain(std::string_view before, std::string_view after);

    // The player finished a line, shown (already) as `echo`: part of the screen from now on.
    void lineTyped(std::string_view echo);

    // The game's text on the current line, as the terminal got it: the prompt, when the game
    // reads.
    const std::string& line() const { return line_.text(); }

    const Decision& decision() const { return decision_; }

    // From now on, which is where the game's output begins, a transcript of the screen is kept,
    // until stopTranscript.
    void keepTranscript();
    void stopTranscript() { transcript_.reset(); }

    // The column (1 at the left) the game's output began in, as the question's first answer
    // told.
    void startedAt(int column) { startColumn_ = column; }

    // Speaks as `decision` from now on. Where the screen on display would look otherwise so, it
    // is drawn again, from its clear or from where the game began, with `openLine` (the echo of
    // the line being typed, after the prompt) drawn after it; `shownLine` is that line as it
    // stands on the screen now. Returns whether the screen was drawn again.
    bool speakAs(const Decision& decision, std::string_view shownLine, std::string_view openLine);

private:
    int fd_;
    std::string held_;  // echoed, not written yet
    Decision decision_;
    std::unique_ptr<Transcoder> toTerminal_;
    std::string converted_;
    ScreenLine line_;
    std::unique_ptr<ScreenTranscript> transcript_;
    std::optional<int> startColumn_;
};
