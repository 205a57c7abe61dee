#include "terminal/question/terminal_mode_posix.h"

#include <signal.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>

namespace {

// Every signal whose default action ends the program and that a handler can catch.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGABRT, SIGALRM,   SIGUSR1,
                                  SIGUSR2, SIGXCPU, SIGXFSZ, SIGPROF, SIGVTALRM, SIGILL, SIGTRAP,
                                  SIGBUS,  SIGFPE,  SIGSEGV, SIGSYS};
constexpr std::size_t kEndingCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// A signal handler can reach only what is static: the modes and the terminal. Set only while
// the terminal is held.
struct termios playerMode;
struct termios heldMode;
volatile sig_atomic_t heldFd = -1;
volatile sig_atomic_t continued = 0;
struct sigaction previousEnding[kEndingCount];
struct sigaction previousStop;
struct sigaction previousContinue;

bool isFault(int sig) {
    return sig == SIGILL || sig == SIGTRAP || sig == SIGBUS || sig == SIGFPE || sig == SIGSEGV || sig == SIGSYS;
}

extern "C" void restoreAndEnd(int sig, siginfo_t* info, void*) {
    if (heldFd >= 0) tcsetattr(heldFd, TCSANOW, &playerMode);
    for (std::size_t i = 0; i < kEndingCount; ++i) {
        if (kEndingSignals[i] == sig) sigaction(sig, &previousEnding[i], nullptr);
    }
    // A fault comes again as the instruction is retried, to whatever handled it before; any
    // other signal is sent again, to be delivered so once this handler returns.
    if (!isFault(sig) || info == nullptr || info->si_code <= 0) raise(sig);
}

extern "C" void restoreAndStop(int sig) {
    if (heldFd >= 0) tcsetattr(heldFd, TCSANOW, &playerMode);
    // Stop as the signal would have; the continue takes the terminal again (below).
    signal(sig, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, sig);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(sig);  // the handler's own mask comes back when it returns
    struct sigaction again {};
    again.sa_handler = restoreAndStop;
    sigemptyset(&again.sa_mask);
    sigaction(sig, &again, nullptr);
}

extern "C" void takeAgain(int) {
    // Whoever had the terminal meanwhile (a shell) put its own mode in.
    if (heldFd >= 0) tcsetattr(heldFd, TCSANOW, &heldMode);
    continued = 1;
}

// Handles `sig` with `action` unless the program was started ignoring it (nohup, say).
void take(int sig, const struct sigaction& action, struct sigaction& previous) {
    sigaction(sig, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) return;
    sigaction(sig, &action, nullptr);
}

extern "C" void releaseAtExit() { releaseTerminalMode(); }

}  // namespace

bool holdTerminalMode(int fd, const termios& player, const termios& mode) {
    if (heldFd >= 0) return false;
    static const bool releasedAtExit = std::atexit(releaseAtExit) == 0;
    (void)releasedAtExit;
    playerMode = player;
    heldMode = mode;
    struct sigaction ending {};
    ending.sa_sigaction = restoreAndEnd;
    ending.sa_flags = SA_SIGINFO;
    sigemptyset(&ending.sa_mask);
    for (std::size_t i = 0; i < kEndingCount; ++i) take(kEndingSignals[i], ending, previousEnding[i]);
    struct sigaction stop {};
    stop.sa_handler = restoreAndStop;
    sigemptyset(&stop.sa_mask);
    take(SIGTSTP, stop, previousStop);
    struct sigaction again {};
    again.sa_handler = takeAgain;
    sigemptyset(&again.sa_mask);
    take(SIGCONT, again, previousContinue);
    heldFd = fd;
    // TCSANOW, not TCSAFLUSH: what the player has typed already must stay in the input.
    if (tcsetattr(fd, TCSANOW, &mode) == 0) return true;
    releaseTerminalMode();
    return false;
}

void releaseTerminalMode() {
    if (heldFd < 0) return;
    tcsetattr(heldFd, TCSANOW, &playerMode);
    heldFd = -1;
    for (std::size_t i = 0; i < kEndingCount; ++i) sigaction(kEndingSignals[i], &previousEnding[i], nullptr);
    sigaction(SIGTSTP, &previousStop, nullptr);
    sigaction(SIGCONT, &previousContinue, nullptr);
}

bool terminalModeHeld() { return heldFd >= 0; }

bool continuedSinceAsked() {
    const bool was = continued != 0;
    continued = 0;
    return was;
}
