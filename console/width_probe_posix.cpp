#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "console/fd_io_posix.h"
#include "console/width_probe.h"

namespace {

// ● at the start of the line, then "where is the cursor?"; afterwards the line is erased.
constexpr std::string_view kQuestion = "\r\xE2\x97\x8F\x1b[6n";
constexpr std::string_view kErase = "\r\x1b[K";

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// A signal handler can reach only what is static: the mode to put back and where. Set only
// while the terminal is in the question's mode.
struct termios savedMode;
volatile sig_atomic_t savedFd = -1;

extern "C" void restoreAndDie(int sig) {
    if (savedFd >= 0) tcsetattr(savedFd, TCSANOW, &savedMode);
    signal(sig, SIG_DFL);
    raise(sig);
}

// Reads until the answer is complete or the time is up; everything else read is kept.
void awaitAnswer(int in, std::chrono::milliseconds wait, WidthProbe& probe) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        pollfd ready{in, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return;
        char chunk[256];
        const ssize_t n = ::read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the end of the input is for the game's reads to find
        const auto answer =
            probe.input.feed(std::string_view(chunk, static_cast<std::size_t>(n)), probe.typedAhead);
        if (answer) {
            if (answer->col == 3) probe.width = AmbiguousWidth::Wide;
            return;
        }
    }
}

}  // namespace

WidthProbe probeAmbiguousWidth(int in, int out, std::chrono::milliseconds wait) {
    WidthProbe probe;
    struct termios mode {};
    if (tcgetattr(in, &mode) != 0) return probe;
    struct termios question = mode;
    question.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    question.c_cc[VMIN] = 1;
    question.c_cc[VTIME] = 0;

    savedMode = mode;
    struct sigaction restoring {};
    restoring.sa_handler = restoreAndDie;
    sigemptyset(&restoring.sa_mask);
    struct sigaction previous[sizeof kEndingSignals / sizeof kEndingSignals[0]];
    for (std::size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i) {
        sigaction(kEndingSignals[i], nullptr, &previous[i]);
        // A signal the program was started ignoring (nohup, say) stays ignored.
        if (previous[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &restoring, nullptr);
    }
    savedFd = in;
    // TCSANOW, not TCSAFLUSH: what the player has typed already must stay in the input.
    if (tcsetattr(in, TCSANOW, &question) == 0) {
        probe.input.expectReport();
        writeAll(out, kQuestion);
        awaitAnswer(in, wait, probe);
        writeAll(out, kErase);
        tcsetattr(in, TCSANOW, &mode);
    }
    savedFd = -1;
    for (std::size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i) {
        sigaction(kEndingSignals[i], &previous[i], nullptr);
    }
    return probe;
}
