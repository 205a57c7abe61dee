// What the player types at a terminal the game holds in its own mode (askTerminal), from the
// start-up question to the end, as a full-screen program. Every line is edited by the game
// (LineEditor), with the keys and the echo of the player's own mode, and handed on whole at its
// line end, one line at each read, byte for byte as it stands; the screen draws it after its
// prompt once for all a read of the terminal brought. A line typed ahead is edited and drawn at
// the read that takes it, as if typed there. After a stop (at the SIGCONT), and at a resize (at
// the SIGWINCH, at once, while the game waits), the whole screen is drawn again, with the line
// being typed. Answers to the
// start-up question that come late are taken out unseen (owed_answers_posix.h); they change how
// the game speaks (Speech), which reaches the screen, the editor and the input at once, and may
// have the screen drawn again; where the question has a round left, it is asked then. Where the
// player's own mode does no line editing, the terminal is given back after the question and the
// bytes pass as they come. The end of the input is final; the terminal stays the game's until
// the game is done with it (what it still writes goes on its own screen, not the player's).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "terminal/answers/cursor_report.h"
#include "terminal/input/input_source.h"
#include "terminal/input/line_editor.h"
#include "terminal/question/ask_terminal_posix.h"
#include "terminal/question/question.h"
#include "terminal/screen/screen_posix.h"

class TerminalInput : public InputSource {
public:
    // Takes over from the start-up question: `in` is the terminal, `screen` the game's output to
    // it, speaking as the answers that came in time decide.
    TerminalInput(int in, std::shared_ptr<Screen> screen, StartupAnswer answer);
    ~TerminalInput() override;  // puts the player's terminal mode back, if it is still held
    TerminalInput(const TerminalInput&) = delete;
    TerminalInput& operator=(const TerminalInput&) = delete;

    bool read(std::string& out) override;

    // How much typed input is held here, unedited, at most: more waits in the terminal.
    static constexpr std::size_t HELD = 64 * 1024;

private:
    bool readEdited(std::string& out);
    bool readAsItComes(std::string& out);
    // Reads what the terminal sent into typed_, late answers taken out and acted on: all that
    // waits now, or, with `wait`, at least one piece (or a stop and continue, or a resize).
    void receive(bool wait);
    void answered(const std::vector<CursorPosition>& answers);
    // No line is edited from now on (the end of the input).
    void stopEditing();

    int in_;
    std::shared_ptr<Screen> screen_;
    StartupQuestion question_;
    std::string typed_;                   // received, answers taken out
    std::size_t edited_ = 0;              // how much of typed_ the editor has had
    std::unique_ptr<LineEditor> editor_;  // none where the player's mode edits no lines
    bool hungUp_ = false;                 // nothing more will come
    bool ended_ = false;
};
