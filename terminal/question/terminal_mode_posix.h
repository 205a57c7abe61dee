// The terminal held in the game's mode from the start-up question to the end of the game. The
// player's own mode comes back when the hold is released, at exit(), when a signal ends the
// program (the mode is put back, then the signal does what it would have done), and for as long
// as a stop (TSTP) lasts; whenever the game is continued (CONT, after any kind of stop) it takes
// its mode again. Held as a full-screen program (useFullScreen), the game has a screen of its own
// (the alternate screen, as full-screen programs have) and leaves the player's screen and its
// scroll-back alone: it gives the player's screen back with the mode, and takes its own again
// at a continue. Before the terminal is given back for good, the answers the start-up question
// is still owed are read off it (until two seconds after their round was asked), so that they
// never reach whoever reads it next, a shell say. One hold at a time, for the process.
#pragma once

#include <termios.h>

#include <string_view>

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

// Whether the game's screen was disturbed while the mode was held, since the last call: the game
// was continued after a stop (the player's screen stood there meanwhile), or the window was
// resized (a terminal may have moved or cut what it showed). The screen is then drawn again.
bool screenDisturbedSinceAsked();

// A descriptor that becomes readable when the screen is disturbed, until
// screenDisturbedSinceAsked: a wait on the terminal that waits on it too misses nothing,
// whenever it comes. -1 while nothing is held.
int screenDisturbance();

// From now on, while the mode is held, the game has a screen of its own on `out` (the terminal's
// alternate screen, cleared): the player's comes back at a stop and at the end, and the game's
// again at a continue.
void useFullScreen(int out);

// `bytes` (the terminal's) are shown on the player's screen once the game's is given back for
// good: what the player must still read after the game (a record not kept). At most a few
// kilobytes are kept.
void showAfterTheGame(std::string_view bytes);
