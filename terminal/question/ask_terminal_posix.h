// The start-up question to a terminal, asked once before anything else is shown, when standard
// input and output are both a terminal that takes escape sequences: how wide it draws an
// ambiguous character and, when the locale names no codeset the game speaks, whether it decodes
// UTF-8. This is the POSIX terminal's side; on Windows a console is measured instead, and an
// MSYS2 or Cygwin terminal asked through its pipes (ask_pty_windows.h).
#pragma once

#include <termios.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "terminal/question/cursor_report.h"
#include "terminal/question/question.h"

struct StartupAnswer {
    Decision decision;           // what to speak, and how wide the terminal draws ●
    std::string typed;           // what the player typed meanwhile, in order, answers taken out
    CursorReportFilter reports;  // still owes the answers that did not come in time
    bool held = false;           // the terminal is left in the question's mode (see below)
    termios player{};            // the player's own mode, when held
    std::size_t echoed = 0;      // how many of the typed bytes came before the question took
                                 // the echo away: the terminal showed them as they were typed
};

// Asks the question (question.h) with the terminal in non-canonical, no-echo mode, waiting up
// to `wait` in all for the answers of all its rounds; then puts the cursor back where it was
// and erases from there to the end of the line, so only what the question wrote goes.
// The terminal is left in the question's mode, held (see terminal_mode_posix.h), for the input
// to release: what the player typed meanwhile may be an unfinished line. `locale` Unnamed
// becomes Utf8 when ä moved the cursor one column, Gbk otherwise.
StartupAnswer askTerminal(int in, int out, Encoding locale,
                          std::chrono::milliseconds wait = std::chrono::milliseconds(500));
