#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <termios.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "terminal/terminal.h"
#include "tests/support/pipe_posix.h"
#include "tests/support/pty_posix.h"
#include "tests/support/temp_dir.h"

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

// Standard error on the terminal of standard output is spoken to as the start-up question
// decided: here a terminal that turned out to decode UTF-8 (the locale names no codeset) gets
// the game's line in UTF-8, not in the GBK a locale without a codeset would give. The game's
// screen is its own: the line is shown again on the player's once the game gives it back, for
// the player to read after the game.
TEST(Terminal, StandardErrorOnTheSameTerminalSpeaksAsTheQuestionDecided) {
    Pty tty(80);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(tty.terminal, fd);
        setenv("TERM", "xterm", 1);
        unsetenv("LANG");
        unsetenv("LC_ALL");
        unsetenv("LC_CTYPE");
        {
            Terminal terminal;
            terminal.err() << "\xA1\xF1!\n" << std::flush;  // ●, in the game's GBK
        }
        _exit(0);
    }
    // The two rounds: ä moved the cursor one column (UTF-8), and so did ● (drawn narrow).
    const std::string answers = "\x1b[1;1R\x1b[1;2R";
    for (int round = 0; round < 2; ++round) {
        tty.readUntil("\x1b[K");
        ASSERT_EQ(write(tty.master, answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
    }
    const std::string shown = tty.readUntil("\x1b[?1049l\xE2\x97\x8F!\r\n");
    EXPECT_NE(shown.find("\xE2\x97\x8F!"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\xE2\x97\x8F!\r\n\x1b[?1049l\xE2\x97\x8F!\r\n"), std::string::npos) << shown;
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Past the file-size limit a write fails (the game's output to a file, Score.txt's replace)
// instead of ending the game, so that a record that could not be kept is told of.
TEST(Terminal, AWriteBeyondTheFileSizeLimitFailsAndTheGameGoesOn) {
    const TempDir dir;
    const int file = open(dir.file("log").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(file, 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        Terminal terminal;
        const rlimit small{10, 10};
        setrlimit(RLIMIT_FSIZE, &small);
        const bool failed = write(file, "more than ten bytes", 19) == 10 && write(file, "x", 1) < 0 && errno == EFBIG;
        _exit(failed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the limit ended the game: status " << status;
    close(file);
}

// Input from a terminal, output to a file (`reversi > log`): nothing is asked of the terminal,
// whose answers would come where the game cannot read them, and nothing of a question lands in
// the file; the terminal's mode is left as it is.
TEST(Terminal, OutputToAFileAsksNothingOfTheTerminalTheInputComesFrom) {
    Pty tty(80);
    termios before{};
    ASSERT_EQ(tcgetattr(tty.terminal, &before), 0);
    const TempDir dir;
    const int file = open(dir.file("log").c_str(), O_RDWR | O_CREAT, 0600);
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
}

}  // namespace
