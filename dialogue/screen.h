// Clearing the screen: the cursor home, the screen and the scrollback erased, all as escape
// sequences written to the game's output (no command is run). Like every output, it reaches the
// terminal with the rest of its screen, when the game next reads.
#pragma once

#include <iosfwd>

inline constexpr char CLEAR_SCREEN[] = "\x1b[H\x1b[2J\x1b[3J";

void clearScreen(std::ostream& out);
