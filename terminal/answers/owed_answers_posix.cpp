#include "terminal/answers/owed_answers_posix.h"

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace {

// The one filter of the process, and when its last round was asked: the wait runs from the round
// still owed, the last one asked, not from the first (with no codeset in the locale the second
// round is asked only once the first is answered, a round trip later).
CursorReportFilter reports;
timespec askedAt{};
// What a stop took off the terminal, for the next read: the answers and what was typed with them.
constexpr std::size_t kMostKept = 4096;
CursorPosition keptAnswers[8];
std::size_t keptAnswerCount = 0;
char keptTyped[kMostKept];
std::size_t keptTypedSize = 0;

// While one lives, no signal but a fault comes in: the filter changes as a whole.
class SignalsHeldBack {
public:
    SignalsHeldBack() {
        sigset_t all;
        sigfillset(&all);
        for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&all, fault);
        pthread_sigmask(SIG_BLOCK, &all, &before_);
    }
    ~SignalsHeldBack() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

private:
    sigset_t before_;
};

long millisecondsSince(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

// Whether `fd` has something to read within `milliseconds` (0: now); a signal counts as nothing.
bool readable(int fd, int milliseconds) {
    pollfd ready{fd, POLLIN, 0};
    return poll(&ready, 1, milliseconds) > 0;
}

}  // namespace

namespace owed_answers {

void roundAsked(int count) {
    const SignalsHeldBack held;
    clock_gettime(CLOCK_MONOTONIC, &askedAt);
    reports.expectReports(count);
}

int owed() {
    const SignalsHeldBack held;
    return reports.owed();
}

std::vector<CursorPosition> read(int fd, std::string& typed, bool& ended) {
    std::vector<CursorPosition> answers;
    const SignalsHeldBack held;
    // What a stop took comes first: it was typed before anything still waiting in the terminal.
    answers.assign(keptAnswers, keptAnswers + keptAnswerCount);
    typed.append(keptTyped, keptTypedSize);
    keptAnswerCount = 0;
    keptTypedSize = 0;
    // Looked at again with the signals held back: a stop in between may have taken it all, and
    // a read of nothing would wait with them held.
    if (!readable(fd, 0)) return answers;
    char bytes[4096];
    const ssize_t got = ::read(fd, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return answers;
    if (got <= 0) {
        ended = true;
        reports.finish(typed);
        reports = CursorReportFilter();
        return answers;
    }
    for (ssize_t i = 0; i < got; ++i) {
        reports.take(
            bytes[i], [&](char c) { typed += c; }, [&](const CursorPosition& answer) { answers.push_back(answer); });
    }
    return answers;
}

void forget() {
    const SignalsHeldBack held;
    reports = CursorReportFilter();
    keptAnswerCount = 0;
    keptTypedSize = 0;
}

void takeOffTheTerminal(int fd, bool keep) {
    while (reports.owed() > 0) {
        const long left = LONGEST_WAIT.count() - millisecondsSince(askedAt);
        if (left <= 0 || !readable(fd, static_cast<int>(left))) break;
        char bytes[256];
        const ssize_t got = ::read(fd, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            reports.take(
                bytes[i],
                [&](char c) {
                    if (keep && keptTypedSize < kMostKept) keptTyped[keptTypedSize++] = c;
                },
                [&](const CursorPosition& answer) {
                    if (keep && keptAnswerCount < sizeof keptAnswers / sizeof keptAnswers[0]) {
                        keptAnswers[keptAnswerCount++] = answer;
                    }
                });
        }
    }
    // Given back for good: none will be waited for again. At a stop the scan goes on where it
    // stands once the game is continued.
    if (!keep) reports = CursorReportFilter();
}

}  // namespace owed_answers
