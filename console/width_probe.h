// The start-up question to the terminal: how wide does it draw an ambiguous character? Asked
// once, before anything else is shown, only when both standard input and standard output are
// the terminal (and only in UTF-8 mode; the caller decides).
#pragma once

#include <chrono>
#include <string>

#include "console/ambiguous_width.h"
#include "console/cursor_report.h"

struct WidthProbe {
    AmbiguousWidth width = AmbiguousWidth::Narrow;  // Narrow when no answer came in time
    std::string typedAhead;  // what the player typed before or during the question, in order
    CursorReportFilter input;  // still owes the answer when it did not come in time
};

// Prints one ambiguous character at the start of the line, asks for the cursor position and
// waits up to `wait` for the answer with the terminal in non-canonical, no-echo mode; then
// erases the line and puts the terminal's mode back exactly as it was, which a signal that
// ends the program during the wait does too. Column 2 means one column, 3 two. `in` and `out`
// are the terminal's descriptors; nothing is asked when `in` is not a terminal.
WidthProbe probeAmbiguousWidth(int in, int out,
                               std::chrono::milliseconds wait = std::chrono::milliseconds(500));
