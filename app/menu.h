// The main menu: title and menu, then one choice after another until "4". The objects are
// main's; the menu only uses them.
#pragma once

#include <iosfwd>

#include "board/sides.h"
#include "leaderboard/leaderboard.h"

// Runs the whole dialogue and returns the exit status, 0. The end of the input ends the
// process from inside the reads (see dialogue/reads.h) and never returns here. `err` hears only
// of a record that could not be kept.
int runMenu(AiSide& ai, YourSide& you, Leaderboard& leaderboard, std::istream& in, std::ostream& out,
            std::ostream& err);
