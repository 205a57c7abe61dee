#include "terminal/hold/terminal_hold_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include "terminal/answers/owed_answers_posix.h"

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
// Written to at every continue and resize, read at screenDisturbedSinceAsked: a wait that
// watches it as well as the terminal cannot miss one that comes between its last look and the
// wait.
int disturbancePipe[2] = {-1, -1};
// The game's own screen, where it is a full-screen program: the descriptor it is written on, and
// what is shown on the player's once the game's is given back for good.
constexpr char kOwnScreen[] = "\x1b[?1049h";
constexpr char kPlayersScreen[] = "\x1b[?1049l";
volatile sig_atomic_t fullScreenFd = -1;
char afterTheGame[8192];
volatile sig_atomic_t afterTheGameSize = 0;
// Set at every continue (SIGCONT), cleared as a stop begins: whether the stop really stopped.
volatile sig_atomic_t continuedSinceStop = 0;
struct sigaction previousEnding[kEndingCount];
struct sigaction previousStop;
struct sigaction previousContinue;
struct sigaction previousResize;

// Only what a signal handler may call.
void writeRaw(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

// The player's screen back, and what the game left for it to read when `forGood`.
void giveScreenBack(bool forGood) {
    if (fullScreenFd < 0) return;
    writeRaw(fullScreenFd, kPlayersScreen, sizeof kPlayersScreen - 1);
    if (forGood) writeRaw(fullScreenFd, afterTheGame, static_cast<std::size_t>(afterTheGameSize));
}

void note(char event) {
    if (disturbancePipe[1] >= 0) (void)!write(disturbancePipe[1], &event, 1);  // full: one is there
}

bool isFault(int sig) {
    return sig == SIGILL || sig == SIGTRAP || sig == SIGBUS || sig == SIGFPE || sig == SIGSEGV || sig == SIGSYS;
}

// The signals that end the game, held back while one of them is handled, or while a stop takes
// the answers off the terminal: their handlers take them off it too.
sigset_t endingSignals() {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int sig : kEndingSignals) {
        if (!isFault(sig)) sigaddset(&ending, sig);
    }
    return ending;
}

extern "C" void restoreAndEnd(int sig, siginfo_t* info, void*) {
    const int savedErrno = errno;
    // A fault is no time to wait for anything.
    if (heldFd >= 0 && !isFault(sig)) owed_answers::takeOffTheTerminal(heldFd, false);
    if (heldFd >= 0) tcsetattr(heldFd, TCSANOW, &playerMode);
    // Even at a fault: the player's screen must not stay hidden behind the game's.
    if (heldFd >= 0) giveScreenBack(true);
    for (std::size_t i = 0; i < kEndingCount; ++i) {
        if (kEndingSignals[i] == sig) sigaction(sig, &previousEnding[i], nullptr);
    }
    // A fault comes again as the instruction is retried, to whatever handled it before; any
    // other signal is sent again, to be delivered so once this handler returns.
    if (!isFault(sig) || info == nullptr || info->si_code <= 0) raise(sig);
    errno = savedErrno;
}

// Whoever had the terminal meanwhile (a shell) put its own mode in, and drew on its screen.
void takeTerminalAgain() {
    if (heldFd >= 0) tcsetattr(heldFd, TCSANOW, &heldMode);
    if (heldFd >= 0 && fullScreenFd >= 0) writeRaw(fullScreenFd, kOwnScreen, sizeof kOwnScreen - 1);
    note('c');
}

extern "C" void restoreAndStop(int sig) {
    const int savedErrno = errno;
    // The terminal goes to the shell with nothing owed in it, as at the way out; what comes
    // meanwhile is the game's once it is continued. An end meanwhile waits for that, then ends it.
    if (heldFd >= 0) {
        const sigset_t ending = endingSignals();
        sigset_t before;
        pthread_sigmask(SIG_BLOCK, &ending, &before);
        owed_answers::takeOffTheTerminal(heldFd, true);
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    if (heldFd >= 0) tcsetattr(heldFd, TCSANOW, &playerMode);
    if (heldFd >= 0) giveScreenBack(false);
    // Stop as the signal would have; the continue takes the terminal again (below).
    signal(sig, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, sig);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    continuedSinceStop = 0;
    raise(sig);  // the handler's own mask comes back when it returns
    // Where no shell can continue the game (an orphaned process group: the game run as the
    // terminal's own program, `xterm -e reversi`), the kernel drops the stop, and no SIGCONT
    // comes: the game goes on at once, and takes its terminal back itself.
    if (!continuedSinceStop) takeTerminalAgain();
    struct sigaction again {};
    again.sa_handler = restoreAndStop;
    sigemptyset(&again.sa_mask);
    sigaction(sig, &again, nullptr);
    errno = savedErrno;
}

extern "C" void takeAgain(int) {
    const int savedErrno = errno;
    takeTerminalAgain();
    continuedSinceStop = 1;
    errno = savedErrno;
}

extern "C" void resized(int) {
    const int savedErrno = errno;
    note('w');
    errno = savedErrno;
}

// Handles `sig` with `action` unless the program was started ignoring it (nohup, say).
void take(int sig, const struct sigaction& action, struct sigaction& previous) {
    sigaction(sig, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) return;
    sigaction(sig, &action, nullptr);
}

extern "C" void releaseAtExit() { releaseTerminalMode(); }

bool makeDisturbancePipe() {
    if (disturbancePipe[0] >= 0) return true;
    if (pipe(disturbancePipe) != 0) return false;
    for (const int fd : disturbancePipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return true;
}

}  // namespace

bool waitForTheForeground(int fd) {
    // A few tries: a `bg` continues the game in the background, to be stopped again; a stop that
    // is dropped (ignored, or an orphaned group's) returns at once, and trying again would never
    // end. One held back would stay pending, to stop the game at some later moment.
    constexpr int kTries = 100;
    sigset_t heldBack;
    if (pthread_sigmask(SIG_BLOCK, nullptr, &heldBack) != 0) return false;
    for (int tries = 0;; ++tries) {
        const pid_t foreground = tcgetpgrp(fd);
        if (foreground < 0 || foreground == getpgrp()) return true;
        if (tries == kTries || sigismember(&heldBack, SIGTTIN) == 1) return false;
        kill(0, SIGTTIN);  // the whole job, as the terminal stops it at a read
    }
}

bool holdTerminalMode(int fd, const termios& player, const termios& mode) {
    if (heldFd >= 0 || !makeDisturbancePipe()) return false;
    static const bool releasedAtExit = std::atexit(releaseAtExit) == 0;
    (void)releasedAtExit;
    playerMode = player;
    heldMode = mode;
    screenDisturbedSinceAsked();
    struct sigaction ending {};
    ending.sa_sigaction = restoreAndEnd;
    ending.sa_flags = SA_SIGINFO;
    ending.sa_mask = endingSignals();  // one end at a time
    for (std::size_t i = 0; i < kEndingCount; ++i) take(kEndingSignals[i], ending, previousEnding[i]);
    struct sigaction stop {};
    stop.sa_handler = restoreAndStop;
    sigemptyset(&stop.sa_mask);
    take(SIGTSTP, stop, previousStop);
    struct sigaction again {};
    again.sa_handler = takeAgain;
    sigemptyset(&again.sa_mask);
    take(SIGCONT, again, previousContinue);
    struct sigaction resize {};
    resize.sa_handler = resized;
    sigemptyset(&resize.sa_mask);
    resize.sa_flags = SA_RESTART;
    take(SIGWINCH, resize, previousResize);
    heldFd = fd;
    // TCSANOW, not TCSAFLUSH: what the player has typed already must stay in the input.
    if (tcsetattr(fd, TCSANOW, &mode) == 0) return true;
    releaseTerminalMode();
    return false;
}

void releaseTerminalMode(bool takeOwedAnswers) {
    if (heldFd < 0) return;
    if (takeOwedAnswers) owed_answers::takeOffTheTerminal(heldFd, false);
    tcsetattr(heldFd, TCSANOW, &playerMode);
    giveScreenBack(true);
    fullScreenFd = -1;
    afterTheGameSize = 0;
    heldFd = -1;
    for (std::size_t i = 0; i < kEndingCount; ++i) sigaction(kEndingSignals[i], &previousEnding[i], nullptr);
    sigaction(SIGTSTP, &previousStop, nullptr);
    sigaction(SIGCONT, &previousContinue, nullptr);
    sigaction(SIGWINCH, &previousResize, nullptr);
}

bool screenDisturbedSinceAsked() {
    bool disturbed = false;
    char bytes[16];
    while (disturbancePipe[0] >= 0 && read(disturbancePipe[0], bytes, sizeof bytes) > 0) disturbed = true;
    return disturbed;
}

int screenDisturbance() { return heldFd >= 0 ? disturbancePipe[0] : -1; }

void useFullScreen(int out) {
    if (heldFd < 0) return;
    // Cleared too, where a terminal has no alternate screen: the game begins on a clear one.
    static constexpr char kEnter[] = "\x1b[?1049h\x1b[H\x1b[2J";
    writeRaw(out, kEnter, sizeof kEnter - 1);
    fullScreenFd = out;
}

void showAfterTheGame(std::string_view bytes) {
    const std::size_t room = sizeof afterTheGame - static_cast<std::size_t>(afterTheGameSize);
    const std::size_t taken = bytes.size() < room ? bytes.size() : room;
    bytes.copy(afterTheGame + afterTheGameSize, taken);
    afterTheGameSize = afterTheGameSize + static_cast<sig_atomic_t>(taken);
}
