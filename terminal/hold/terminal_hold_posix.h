// The terminal held in the game's mode from the start-up question to the end of the game, as a
// shell or a full-screen program holds it. The player's own mode comes back when the hold is
// released, at exit(), when a signal ends the program (the mode is put back, then the signal does
// what it would have done), and for as long as a stop (SIGTSTP) lasts; whenever the game is
// continued (SIGCONT, after any kind of stop), or goes on because the kernel dropped the stop (an
// orphaned process group: no shell to continue it), it takes its mode again. Held as a full-screen
// program (useFullScreen), the game has a screen of its own (the alternate screen, ESC [ ? 1049 h,
// as full-screen programs have) and leaves the player's screen and its scroll-back alone: it gives
// the player's screen back with the mode, and takes its own again at a continue. Each time the
// terminal is given back, the answers the start-up question is still owed are first taken off it
// (owed_answers_posix.h), so that none reaches whoever reads it next. One hold at a time, for the
// process.
#pragma once

#include <termios.h>

#include <string_view>


// Waits, stopped, until the game is in the foreground of the terminal `fd` (its process group
// the terminal's foreground process group), as a shell does at its start: until then the
// terminal's mode is whoever's has it (a shell's line editor, with no echo), and what it sends is
// theirs. Started in the background (`reversi &`), the game stops (SIGTTIN) until `fg`. True at
// once where `fd` is not the game's controlling terminal (no job control there); false where
// nobody can bring the game to the foreground (SIGTTIN ignored or held back, or an orphaned
// process group, whose stops the kernel drops).
bool waitForTheForeground(int fd);

// Puts `fd` into `mode`, to put `player` back later. False (and nothing held) when the mode
// cannot be set.
bool holdTerminalMode(int fd, const termios& player, const termios& mode);

// Puts the player's mode back (TCSANOW: what was typed stays in the input) and the signals'
// own handling, once the answers owed are in (but where `takeOwedAnswers` is false: the game
// goes on reading the terminal as it comes, and takes them out as they come); nothing when
// nothing is held.
void releaseTerminalMode(bool takeOwedAnswers = true);

// Whether the game's screen was disturbed while the mode was held, since the last call: the game
// was continued after a stop (SIGCONT: the player's screen stood there meanwhile), or the window
// was resized (SIGWINCH: a terminal may have moved or cut what it showed). The screen is then
// drawn again.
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
