// The computer's move: the first marked square in a fixed order of preference over the 64
// squares. No search, no counting, no randomness; the same marks always give the same square.
#pragma once

#include <array>

#include "board/sides.h"

// The 64 squares in the computer's order of preference, most preferred first.
const std::array<Square, 64>& preferenceOrder();

// Records the first marked square of the preference order as ai's move (moveRow, moveCol), or
// -2 and -2 when no square is marked, and returns that pair. Nothing else changes.
Square chooseMove(AiSide& ai);
