// Where a terminal's cursor goes as it draws text (its own bytes) in a window of a given width,
// by the rules terminals share: a character that does not fit in what is left of its row goes
// to the start of the next one (a wide character in the last column leaves that column blank);
// a row filled exactly keeps the cursor on it, the wrap pending until the next character comes;
// a tab stops at the last column; a line end begins the next row, a carriage return the row.
// Nothing ever goes back up a row: a backspace in the first column stays there (xterm, VTE).
#pragma once

#include <string_view>

#include "encoding/terminal_columns.h"

struct ScreenPosition {
    int row = 0;  // rows below the one the text began on
    int col = 0;  // 0 at the left; the window's width when the row is full and the wrap pending

    bool operator==(const ScreenPosition& other) const { return row == other.row && col == other.col; }
};

// Where the cursor stands after `shown` is drawn from `from` in a window `width` columns wide
// (0: unknown, and nothing wraps), each character as wide as `columns` measures it.
ScreenPosition positionAfter(std::string_view shown, ScreenPosition from, int width, TerminalColumns& columns);
