// Test helper: a game that holds a terminal in its mode, is owed answers to a round of the
// start-up question it has just asked, and ends at once, by a signal or by letting the
// terminal go; and what the terminal then holds for whoever reads it next (a shell).
#pragma once

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "terminal/answers/owed_answers_posix.h"
#include "terminal/hold/terminal_hold_posix.h"
#include "tests/support/pty_posix.h"

// The game, in a child process in a process group of its own, holding `tty` in `mode` (to give
// `player` back) and owed `count` answers; ended by SIGTERM where `bySignal`. Its pid.
inline pid_t endOwingAnswers(Pty& tty, const termios& player, const termios& mode, int count, bool bySignal) {
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        signal(SIGTERM, SIG_DFL);
        if (!holdTerminalMode(tty.terminal, player, mode)) _exit(3);
        owed_answers::roundAsked(count);
        if (bySignal) kill(getpid(), SIGTERM);
        releaseTerminalMode();
        _exit(0);
    }
    return child;
}

// What `tty` holds for its next reader, taken as it stands, in `mode` without waiting.
inline std::string leftForTheNextReader(Pty& tty, termios mode) {
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    if (tcsetattr(tty.terminal, TCSANOW, &mode) != 0) return "(the terminal could not be read)";
    char left[512];
    const ssize_t n = read(tty.terminal, left, sizeof left);
    return std::string(left, n > 0 ? static_cast<std::size_t>(n) : 0);
}
