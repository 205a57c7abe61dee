// One whole game, from the start screen to the replay question. Black (`you`) moves first in
// every round, then white (`ai`); after each turn the mover's board is copied into the other
// side, which rescans. Both return true when the answer to the replay question is "Y" or "y".
#pragma once

#include <iosfwd>

#include "board/sides.h"

// The human plays black against the computer; the result changes you.score()
// (+5 for a win, -5 for a loss on the count, -2 when wiped out, nothing for a draw).
bool playVsComputer(AiSide& ai, YourSide& you, std::istream& in, std::ostream& out);

// Two people at one keyboard, black first; the score is left alone.
bool playTwoPlayers(AiSide& ai, YourSide& you, std::istream& in, std::ostream& out);
