#include "terminal/question/terminal_mode_posix.h"

#include <signal.h>
#include <unistd.h>

#include <cstddef>

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr std::size_t kEndingCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// A signal handler can reach only what is static: the modes and the terminal. Set only while
// the terminal is held.
struct termios playerMode;
struct termios heldMode;
volatile sig_atomic_t heldFd = -1;
volatile sig_atomic_t continued = 0;
struct sigaction previousEnding[kEndingCount];
struct sigaction previousStop;

extern "C" void restoreAndDie(int sig) {
    if (heldFd >= 0) tcsetattr(heldFd, TCSANOW, &playerMode);
    signal(sig, SIG_DFL);
    raise(sig);  // delivered with its default action once this handler returns
}

extern "C" void restoreAndStop(int sig) {
    const int fd = heldFd;
    if (fd >= 0) tcsetattr(fd, TCSANOW, &playerMode);
    // Stop as the signal would have, and take the terminal again when continued.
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
    if (fd >= 0) tcsetattr(fd, TCSANOW, &heldMode);
    continued = 1;
}

// Handles `sig` with `handler` unless the program was started ignoring it (nohup, say).
void take(int sig, void (*handler)(int), struct sigaction& previous) {
    sigaction(sig, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) return;
    struct sigaction taking {};
    taking.sa_handler = handler;
    sigemptyset(&taking.sa_mask);
    sigaction(sig, &taking, nullptr);
}

}  // namespace

bool holdTerminalMode(int fd, const termios& player, const termios& mode) {
    if (heldFd >= 0) return false;
    playerMode = player;
    heldMode = mode;
    for (std::size_t i = 0; i < kEndingCount; ++i) take(kEndingSignals[i], restoreAndDie, previousEnding[i]);
    take(SIGTSTP, restoreAndStop, previousStop);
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
}

bool terminalModeHeld() { return heldFd >= 0; }

bool continuedSinceAsked() {
    const bool was = continued != 0;
    continued = 0;
    return was;
}
