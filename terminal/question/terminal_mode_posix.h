// The terminal held in the game's mode from the start-up question to the end of the game. The
// player's own mode comes back when the hold is released, at exit(), when a signal ends the
// program (the mode is put back, then the signal does what it would have done), and for as long
// as a stop (TSTP) lasts; whenever the game is continued (CONT, after any kind of stop) it takes
// its mode again. Before the terminal is given back for good, the answers the start-up question
// is still owed are read off it (until two seconds after their round was asked), so that they
// never reach whoever reads it next, a shell say. One hold at a time, for the process.
#pragma once

#include <termios.h>

#include "terminal/question/cursor_report.h"

// Puts `fd` into `mode`, to put `player` back later. False (and nothing held) when the mode
// cannot be set.
bool holdTerminalMode(int fd, const termios& player, const termios& mode);

// Puts the player's mode back (TCSANOW: what was typed stays in the input) and the signals'
// own handling, once the answers owed are in; nothing when nothing is held.
void releaseTerminalMode();

// The start-up question is owed `count` more answers, the first of them perhaps half read
// (`scan`, where the scan of what was read stands).
void answersOwed(int count, const ReportScanner& scan);

// As answersOwed, for a round of the question being asked now: its answers are waited for,
// at the end of the game, until two seconds from now.
void roundAsked(int count, const ReportScanner& scan);

// Whether the game was continued after a stop while the mode was held, since the last call;
// the input then shows its prompt and open line again.
bool continuedSinceAsked();

// A descriptor that becomes readable when the game is continued, until continuedSinceAsked:
// a wait on the terminal that waits on it too misses no continue, whenever it comes. -1 while
// nothing is held.
int continueSignal();
