// The start-up question to a terminal, asked once before anything else is shown, when standard
// input and output are both a terminal that takes escape sequences: how wide it draws an
// ambiguous character and, when the locale names no codeset the game speaks, whether it decodes
// UTF-8. This is the POSIX terminal's side; on Windows a console is measured instead, and an
// MSYS2 or Cygwin terminal asked through its pipes (ask_pty_windows.h).
#pragma once

#include <termios.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "terminal/question/question.h"

struct StartupAnswer {
    StartupQuestion question;  // the rounds asked and the answers that came in time
    std::string typed;         // what the player typed meanwhile, in order, answers taken out
    bool held = false;         // the terminal is left in the game's mode (see below)
    termios player{};          // the player's own mode, when held
};

// Once the game is in the terminal's foreground (waitForTheForeground), puts the terminal in the
// game's mode (the player's, without line editing and echo: the game does both), on a screen of
// the game's own (useFullScreen), and asks the question
// (question.h), waiting up to `wait` in all for the answers of all its rounds; those that come
// later are still owed (owed_answers_posix.h), for the input to take. The mode stays held (see
// terminal_hold_posix.h), for the input to keep or release.
StartupAnswer askTerminal(int in, int out, Encoding locale,
                          std::chrono::milliseconds wait = std::chrono::milliseconds(500));
