// Leaf counts of the game tree, walked with nothing but the sides' public operations, as a
// fixed regression figure for the rules: from the initial position depths 1..8 must give
// 4, 12, 56, 244, 1396, 8200, 55092, 390216.
#pragma once

#include <cstdint>

#include "board/sides.h"

// The number of move sequences of exactly `depth` plies from the position held by the side to
// move, whose marks must be current. A forced pass counts as one ply; a finished game (neither
// side can move, or one colour wiped out) counts as a single leaf where it ends.
std::uint64_t perft(const YourSide& you, const AiSide& ai, bool blackToMove, int depth);

// perft from the initial position, black to move.
std::uint64_t perftFromStart(int depth);
