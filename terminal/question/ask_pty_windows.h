// The start-up question over the pipes of an MSYS2 or Cygwin terminal on Windows (see
// msys_pty_windows.h): the same question as on a POSIX terminal, each round written in one
// piece, with the answers of all rounds waited for at most `wait` as they come down the input
// pipe. The terminal's modes are its own business there.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

#include "terminal/answers/cursor_report.h"
#include "terminal/question/question.h"

struct PtyAnswer {
    Decision decision;           // what the answers that came in time decide
    std::string typed;           // what the player typed meanwhile, answers taken out
    CursorReportFilter reports;  // still owes the answers that did not come in time
};

PtyAnswer askPty(HANDLE in, HANDLE out, Encoding locale,
                 std::chrono::milliseconds wait = std::chrono::milliseconds(500));
