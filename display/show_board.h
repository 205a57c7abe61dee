// The game's only drawing of the board: one side's copy as a 10 x 10 framed grid of GBK
// box-drawing characters with row and column numbers on every edge, and both disc counts to the
// right of rows 4 and 5. 21 lines; nothing is read or changed.
#pragma once

#include <iosfwd>

#include "board/sides.h"

// Draws the cells of `board` (which is `you` or `ai`) with the counts of `you` and `ai`.
void showBoard(const SideBoard& board, const YourSide& you, const AiSide& ai, std::ostream& out);
