// The terminal held in the game's mode from the start-up question to the end of the game. The
// player's own mode comes back when the hold is released, at exit(), when a signal ends the
// program (the mode is put back, then the signal does what it would have done), and for as long
// as a stop (TSTP) lasts; whenever the game is continued (CONT, after any kind of stop) it takes
// its mode again. One hold at a time, for the process.
#pragma once

#include <termios.h>

// Puts `fd` into `mode`, to put `player` back later. False (and nothing held) when the mode
// cannot be set.
bool holdTerminalMode(int fd, const termios& player, const termios& mode);

// Puts the player's mode back (TCSANOW: what was typed stays in the input) and the signals'
// own handling; nothing when nothing is held.
void releaseTerminalMode();

bool terminalModeHeld();

// Whether the game was continued after a stop while the mode was held, since the last call;
// the input then shows its prompt and open line again.
bool continuedSinceAsked();
