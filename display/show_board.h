// The game's only drawing of the board: one side's copy as a 10 x 10 framed grid of GBK
// box-drawing characters with row and column numbers on every edge, and both disc counts to the
// right of rows 4 and 5. 21 lines; nothing is read or changed.
#pragma once

#include <iosfwd>

#include "board/sides.h"

// Whose copy of the board is drawn: one of the two sides of the game, and nothing else.
enum class BoardCopy { You, Ai };

// Draws the cells of `you` or of `ai`, as `copy` says, with the counts of both.
void showBoard(BoardCopy copy, const YourSide& you, const AiSide& ai, std::ostream& out);
