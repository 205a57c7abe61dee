#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "terminal/terminal.h"
#include "tests/support/pipe_posix.h"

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

}  // namespace
