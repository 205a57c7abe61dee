#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "terminal/terminal.h"
#include "tests/support/pipe_posix.h"
#include "tests/support/pty_posix.h"

namespace {

// What `pipe` holds within ten seconds, or nothing.
std::string arriving(Pipe& pipe) {
    pollfd ready{pipe.fds[0], POLLIN, 0};
    return ::poll(&ready, 1, 10000) == 1 ? pipe.readAvailable() : std::string();
}

// The real streams main wires, on pipes for standard input and output, in a child of its own:
// a prompt written without a flush reaches the player before the game waits for the answer.
TEST(Terminal, WhatTheGameWroteGoesOutBeforeItWaitsToRead) {
    Pipe keyboard;
    Pipe screen;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(keyboard.fds[0], STDIN_FILENO);
        dup2(screen.fds[1], STDOUT_FILENO);
        {
            Terminal terminal;
            terminal.out() << "Your move: ";
            const char answer = static_cast<char>(terminal.in().get());
            terminal.out() << "took " << answer;
        }
        _exit(0);
    }
    EXPECT_EQ(arriving(screen), "Your move: ") << "the prompt must be out while the game waits";
    keyboard.write("3");
    EXPECT_EQ(arriving(screen), "took 3") << "and what follows when the game ends";
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Input from a terminal, output to a file (`reversi > log`): nothing is asked of the terminal,
// whose answers would come where the game cannot read them, and nothing of a question lands in
// the file; the terminal's mode is left as it is.
TEST(Terminal, OutputToAFileAsksNothingOfTheTerminalTheInputComesFrom) {
    Pty tty(80);
    termios before{};
    ASSERT_EQ(tcgetattr(tty.terminal, &before), 0);
    char log[] = "/tmp/reversi-log-XXXXXX";
    const int file = mkstemp(log);
    ASSERT_GE(file, 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(tty.terminal, STDIN_FILENO);
        dup2(file, STDOUT_FILENO);
        setenv("TERM", "xterm", 1);
        setenv("LANG", "C.UTF-8", 1);
        {
            Terminal terminal;
            terminal.out() << "board";
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    char written[64] = {};
    EXPECT_EQ(pread(file, written, sizeof written - 1, 0), 5);
    EXPECT_STREQ(written, "board") << "the file holds the game's output and nothing else";
    termios after{};
    ASSERT_EQ(tcgetattr(tty.terminal, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << "the terminal's mode was changed";
    pollfd sent{tty.master, POLLIN, 0};
    EXPECT_EQ(poll(&sent, 1, 0), 0) << "something was written to the terminal";
    close(file);
    unlink(log);
}

}  // namespace
