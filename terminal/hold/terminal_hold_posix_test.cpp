// The terminal held in the game's mode, and every way a signal can end or stop the game: the
// player's mode comes back, and the signal then does what it would have done. Each case runs in
// a child process of its own, in a process group of its own (a stop needs job control), and the
// test looks at the child's end and at the terminal from outside.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "terminal/answers/owed_answers_posix.h"

#include "terminal/hold/terminal_hold_posix.h"
#include "tests/support/owing_answers_posix.h"
#include "tests/support/pty_posix.h"

namespace {

constexpr int kSurvived = 42;  // the child's exit status when the signal did not end it

termios gameMode(termios player) {
    player.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    return player;
}

// Waits up to twenty seconds for `child` to end or stop; its status, or -1.
int waitFor(pid_t child, int options = 0) {
    for (int tries = 0; tries < 2000; ++tries) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG | options);
        if (done == child) return status;
        if (done < 0) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

// In a child that holds `tty`'s mode: `before` (the signals as the program was started), then
// the signal `sig` sent to itself.
pid_t holdAndSignal(Pty& tty, const termios& player, int sig, void (*before)()) {
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        if (before) before();
        if (!holdTerminalMode(tty.terminal, player, gameMode(player))) _exit(3);
        kill(getpid(), sig);
        _exit(kSurvived);
    }
    return child;
}

TEST(TerminalHold, EverySignalThatEndsTheGameGivesThePlayersModeBackAndEndsIt) {
    // SIGSEGV sent by another process (kill -SEGV) is no fault of the game's: it must end it
    // as the signal does, never be taken for a fault to return to.
    for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT, SIGUSR1, SIGALRM, SIGSEGV, SIGBUS}) {
        Pty tty(80);
        termios player{};
        ASSERT_EQ(tcgetattr(tty.terminal, &player), 0);
        // The default action, whatever a sanitizer put there: the signal's own end is the test.
        const pid_t child = holdAndSignal(tty, player, sig, [] {
            signal(SIGSEGV, SIG_DFL);
            signal(SIGBUS, SIG_DFL);
            signal(SIGABRT, SIG_DFL);
        });
        ASSERT_GT(child, 0);
        const int status = waitFor(child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig)
            << "signal " << sig << ": the game went on (status " << status << ")";
        termios after{};
        ASSERT_EQ(tcgetattr(tty.terminal, &after), 0);
        EXPECT_EQ(after.c_lflag, player.c_lflag) << "signal " << sig << " left the game's mode";
    }
}

TEST(TerminalHold, ASignalTheProgramWasStartedIgnoringStaysIgnored) {
    Pty tty(80);
    termios player{};
    ASSERT_EQ(tcgetattr(tty.terminal, &player), 0);
    const pid_t child = holdAndSignal(tty, player, SIGHUP, [] { signal(SIGHUP, SIG_IGN); });  // nohup
    ASSERT_GT(child, 0);
    const int status = waitFor(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kSurvived) << status;
}

// The question's answers owed when the game ends, by a signal or its own way out, are read off
// the terminal as they come (a terminal far away sends them late): whoever reads it next, a
// shell, never gets them. What else was typed meanwhile goes with them.
TEST(TerminalHold, TheAnswersOwedAreTakenOffTheTerminalBeforeItIsGivenBack) {
    for (const bool bySignal : {true, false}) {
        Pty tty(80);
        termios player{};
        ASSERT_EQ(tcgetattr(tty.terminal, &player), 0);
        termios raw = player;
        cfmakeraw(&raw);
        const pid_t child = endOwingAnswers(tty, player, raw, 2, bySignal);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::string answers = "\x1b[5;1R" "x\x1b[5;2R";
        ASSERT_EQ(write(tty.master, answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
        const int status = waitFor(child);
        EXPECT_TRUE(bySignal ? WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM : WIFEXITED(status)) << status;
        EXPECT_EQ(leftForTheNextReader(tty, raw), "") << (bySignal ? "by a signal" : "at the way out");
    }
}

// A stop gives the terminal to the shell with nothing owed in it: the answers that come while
// the stop waits for them (a far terminal's) are taken off it first, with what was typed
// meanwhile, and once the game is continued its next read has them, in order.
TEST(TerminalHold, AStopTakesTheAnswersOwedOffTheTerminalAndTheContinuedGameHasThem) {
    Pty tty(80);
    termios player{};
    ASSERT_EQ(tcgetattr(tty.terminal, &player), 0);
    termios raw = player;
    cfmakeraw(&raw);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setpgid(0, 0);
        if (!holdTerminalMode(tty.terminal, player, raw)) _exit(3);
        owed_answers::roundAsked(2);
        raise(SIGTSTP);  // comes back here after the continue
        std::string typed;
        bool ended = false;
        const std::vector<CursorPosition> answers = owed_answers::read(tty.terminal, typed, ended);
        const bool whole = answers.size() == 2 && answers[0].row == 5 && answers[0].col == 1 && answers[1].col == 2 &&
                           typed == "x" && owed_answers::owed() == 0;
        _exit(whole ? 0 : 4);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the stop waits for them meanwhile
    const std::string answers = "\x1b[5;1R" "x\x1b[5;2R";
    ASSERT_EQ(write(tty.master, answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
    const int stopped = waitFor(child, WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(stopped)) << "the child did not stop: " << stopped;
    EXPECT_EQ(leftForTheNextReader(tty, raw), "") << "the shell would read the answers";
    kill(child, SIGCONT);
    const int status = waitFor(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the continued game lacks what the stop took: " << status;
}

// A handler that runs between a failed call and the look at its errno leaves errno as it was.
TEST(TerminalHold, TheHandlersKeepErrno) {
    Pty tty(80);
    termios player{};
    ASSERT_EQ(tcgetattr(tty.terminal, &player), 0);
    ASSERT_TRUE(holdTerminalMode(tty.terminal, player, gameMode(player)));
    errno = ENOTTY;
    raise(SIGCONT);  // handled here, at once
    const int after = errno;
    EXPECT_TRUE(screenDisturbedSinceAsked());
    releaseTerminalMode();
    EXPECT_EQ(after, ENOTTY);
}

// A stop gives the player's mode back for as long as it lasts; the continue takes the game's
// again and is heard.
TEST(TerminalHold, AStopGivesTheModeBackAndTheContinueTakesItAgain) {
    Pty tty(80);
    termios player{};
    ASSERT_EQ(tcgetattr(tty.terminal, &player), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setpgid(0, 0);
        if (!holdTerminalMode(tty.terminal, player, gameMode(player))) _exit(3);
        raise(SIGTSTP);  // comes back here after the continue
        termios now{};
        tcgetattr(tty.terminal, &now);
        const bool heldAgain = now.c_lflag == gameMode(player).c_lflag;
        _exit(heldAgain && screenDisturbedSinceAsked() ? 0 : 4);
    }
    const int stopped = waitFor(child, WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(stopped)) << "the child did not stop: " << stopped;
    termios whileStopped{};
    ASSERT_EQ(tcgetattr(tty.terminal, &whileStopped), 0);
    EXPECT_EQ(whileStopped.c_lflag, player.c_lflag) << "the shell would get the game's mode";
    kill(child, SIGCONT);
    const int status = waitFor(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "after the continue the game's mode was not taken again, or the continue not heard: " << status;
}

// A session of its own in a child, `tty` its controlling terminal and the session leader's group
// its foreground; `leader` runs there, and its result is the child's exit status.
int inASession(Pty& tty, int (*leader)(int terminal)) {
    const pid_t child = fork();
    if (child == 0) {
        if (setsid() < 0 || ioctl(tty.terminal, TIOCSCTTY, 0) != 0) _exit(90);
        _exit(leader(tty.terminal));
    }
    const int status = waitFor(child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In the background: a process group of its own, not the terminal's foreground one. Each gives
// up after twenty seconds (SIGALRM), a hang that would outlive the test.
void intoTheBackground() {
    setpgid(0, 0);
    alarm(20);
}

// Started behind a shell (`reversi &`): stopped until the shell makes it the foreground (`fg`).
TEST(TerminalHold, TheGameStartedInTheBackgroundWaitsStoppedForItsForeground) {
    Pty tty(80);
    EXPECT_EQ(inASession(tty, [](int terminal) {
                  const pid_t game = fork();
                  if (game == 0) {
                      intoTheBackground();
                      _exit(waitForTheForeground(terminal) && tcgetpgrp(terminal) == getpgrp() ? 0 : 4);
                  }
                  int status = 0;
                  if (waitpid(game, &status, WUNTRACED) != game || !WIFSTOPPED(status) || WSTOPSIG(status) != SIGTTIN)
                      return 5;
                  if (tcsetpgrp(terminal, game) != 0 || kill(-game, SIGCONT) != 0) return 6;
                  if (waitpid(game, &status, 0) != game || !WIFEXITED(status)) return 7;
                  return WEXITSTATUS(status);
              }),
              0)
        << "4: not in the foreground when it went on; 5: not stopped by SIGTTIN";
}

// Where nobody can bring the game to the foreground, it is told so at once, and does not wait.
TEST(TerminalHold, TheGameNobodyCanBringToTheForegroundIsToldSo) {
    Pty tty(80);
    // Started ignoring SIGTTIN.
    EXPECT_EQ(inASession(tty, [](int terminal) {
                  const pid_t game = fork();
                  if (game == 0) {
                      intoTheBackground();
                      signal(SIGTTIN, SIG_IGN);
                      _exit(waitForTheForeground(terminal) ? 4 : 0);
                  }
                  int status = 0;
                  waitpid(game, &status, WUNTRACED);
                  return WIFEXITED(status) ? WEXITSTATUS(status) : 5;
              }),
              0)
        << "ignoring SIGTTIN: 4: said to be in the foreground; 5: stopped or killed";
    // Holding SIGTTIN back: no stop left pending either, to come at some later moment.
    EXPECT_EQ(inASession(tty, [](int terminal) {
                  const pid_t game = fork();
                  if (game == 0) {
                      intoTheBackground();
                      sigset_t ttin;
                      sigemptyset(&ttin);
                      sigaddset(&ttin, SIGTTIN);
                      sigprocmask(SIG_BLOCK, &ttin, nullptr);
                      const bool foreground = waitForTheForeground(terminal);
                      sigset_t pending;
                      sigpending(&pending);
                      _exit(foreground ? 4 : sigismember(&pending, SIGTTIN) ? 6 : 0);
                  }
                  int status = 0;
                  waitpid(game, &status, WUNTRACED);
                  return WIFEXITED(status) ? WEXITSTATUS(status) : 5;
              }),
              0)
        << "holding SIGTTIN back: 4: said to be in the foreground; 6: a stop left pending";
    // An orphaned process group (its shell gone): the kernel drops its stops.
    EXPECT_EQ(inASession(tty, [](int terminal) {
                  int told[2];
                  if (pipe(told) != 0) return 8;
                  const pid_t shell = fork();
                  if (shell == 0) {
                      intoTheBackground();
                      const pid_t self = getpid();
                      if (fork() == 0) {
                          // Orphaned once the shell is gone.
                          while (getppid() == self) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                          const char result = waitForTheForeground(terminal) ? 4 : 0;
                          (void)!write(told[1], &result, 1);
                          _exit(0);
                      }
                      _exit(0);
                  }
                  close(told[1]);
                  waitpid(shell, nullptr, 0);
                  char result = 5;
                  if (read(told[0], &result, 1) != 1) return 5;
                  return static_cast<int>(result);
              }),
              0)
        << "orphaned: 4: said to be in the foreground; 5: never told";
}

}  // namespace
