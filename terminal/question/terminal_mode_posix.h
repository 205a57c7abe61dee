// The terminal held in a mode of the game's (non-canonical, no echo) for the start-up question
// and, when the player has begun a line meanwhile, until that line is finished. The player's own
// mode comes back when the hold is released, and also when a signal ends the program meanwhile
// (INT, QUIT, TERM, HUP: the mode is put back, then the signal does what it would have done)
// and for as long as a stop (TSTP) lasts. One hold at a time, for the process.
#pragma once

#include <termios.h>

// Puts `fd` into `mode`, to put `player` back later. False (and nothing held) when the mode
// cannot be set.
bool holdTerminalMode(int fd, const termios& player, const termios& mode);

// Puts the player's mode back (TCSANOW: what was typed stays in the input) and the signals'
// own handling; nothing when nothing is held.
void releaseTerminalMode();

bool terminalModeHeld();

// Whether the game was stopped (TSTP) and continued while the mode was held since the last
// call; the input then shows its open line again.
bool continuedSinceAsked();
