// The bytes of the game's standard input, as the terminal hands them over (a line at a time in
// canonical mode). After the start-up question: first the lines the player finished during it,
// one at each read, shown there as the terminal would have echoed them had the game been
// reading then; then, when a line was begun then, that line, shown where the game reads and
// edited by the game with the terminal's own keys, in the question's mode, until it is finished
// (see LineEditor), and shown again after its prompt when the game is continued after a stop;
// then the terminal's own lines again. Answers to the question that come late are taken out.
// The end of the input is final.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/input/line_editor.h"
#include "terminal/input/screen_line.h"
#include "terminal/question/ask_terminal_posix.h"
#include "terminal/question/cursor_report.h"

class TerminalInput {
public:
    // Plain reads of `in`.
    explicit TerminalInput(int in);
    // Takes over from the start-up question; `out` is the terminal, for the echo, and `screen`,
    // if any, what the game's output has put on its current line.
    TerminalInput(int in, int out, StartupAnswer answer, std::shared_ptr<ScreenLine> screen = nullptr);
    ~TerminalInput();  // puts the player's terminal mode back, if it is still held
    TerminalInput(const TerminalInput&) = delete;
    TerminalInput& operator=(const TerminalInput&) = delete;

    // Appends the next piece of input to `out`. Returns false once the input has ended, after
    // appending whatever was still held.
    bool read(std::string& out);

private:
    // Reads and edits until a line is finished (or the input ends); the terminal is given back
    // to the player once no line is open.
    void editLine();
    void stopEditing();
    // The open line shown where the game reads, after its prompt; and again after a stop.
    void showLine();
    void showLineAgain();
    // Writes what the terminal would have echoed.
    void writeEcho(std::string_view echo);

    struct TypedLine {
        std::string text;  // with its line end, if it has one
        std::string echo;  // how it is shown when it is read
    };

    int in_;
    int out_ = -1;
    std::shared_ptr<ScreenLine> screen_;
    CursorReportFilter reports_;
    std::deque<TypedLine> typedLines_;  // finished during the question, not read yet
    std::string finished_;  // lines ready for the game
    std::unique_ptr<LineEditor> editor_;  // while a line is edited here
    bool showLine_ = false;  // the open line is yet to be shown
    bool ended_ = false;
};
