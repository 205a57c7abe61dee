// The answers to the start-up question against a model, with random bytes the player typed
// (escapes, brackets, digits, semicolons, R: all that a report is made of, and more) between
// the reports owed, in random pieces: while the game reads, every report owed is taken out and
// every typed byte passes, in order; at every way out (the end, a signal), the reports owed are
// taken off the terminal, and what is left for whoever reads it next (a shell) is typed bytes
// from after the last of them, never a report. A failing run prints its seed and its bytes:
//   REVERSI_ANSWERS_SEED=<seed> reversi_tests --gtest_filter='AnswersModel.*'
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "terminal/answers/cursor_report.h"
#include "terminal/hold/terminal_hold_posix.h"
#include "tests/support/owing_answers_posix.h"
#include "tests/support/pty_posix.h"
#include "tests/support/seeds.h"

namespace {

constexpr int kRuns = 300;
constexpr int kExits = 20;  // each in a process of its own, on a terminal of its own

// Typed bytes that hold no whole report of their own.
std::string typedBytes(std::mt19937& pick) {
    static const std::regex report("\x1b\\[[0-9]{1,5};[0-9]{1,5}R");
    static const char pool[] = "\x1b[0123;R;Oa~\n5\x7f";
    for (;;) {
        std::string typed;
        for (int n = std::uniform_int_distribution<int>(0, 7)(pick); n > 0; --n) {
            typed += pool[std::uniform_int_distribution<std::size_t>(0, sizeof pool - 2)(pick)];
        }
        if (!std::regex_search(typed, report)) return typed;
    }
}

struct Stream {
    std::string bytes;                     // as the terminal sends them
    std::string typed;                     // the typed bytes among them, in order
    std::vector<CursorPosition> reports;   // the reports among them, in order
    std::string lastTyped;                 // typed after the last report
};

Stream randomStream(std::mt19937& pick) {
    Stream stream;
    const int reports = std::uniform_int_distribution<int>(1, 4)(pick);
    for (int i = 0; i < reports; ++i) {
        const std::string typed = typedBytes(pick);
        const CursorPosition at{std::uniform_int_distribution<int>(1, 99999)(pick),
                                std::uniform_int_distribution<int>(1, 999)(pick)};
        stream.bytes += typed + "\x1b[" + std::to_string(at.row) + ";" + std::to_string(at.col) + "R";
        stream.typed += typed;
        stream.reports.push_back(at);
    }
    stream.lastTyped = typedBytes(pick);
    stream.bytes += stream.lastTyped;
    stream.typed += stream.lastTyped;
    return stream;
}

std::string shown(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            out += "\\x" + std::to_string(static_cast<int>(c));
        } else {
            out += c;
        }
    }
    return out;
}

TEST(AnswersModel, WhileTheGameReadsEveryOwedReportIsTakenOutAndEveryTypedBytePasses) {
    for (const unsigned seed : seedsToRun("REVERSI_ANSWERS_SEED", kRuns)) {
        std::mt19937 pick(seed);
        const Stream stream = randomStream(pick);
        CursorReportFilter filter;
        filter.expectReports(static_cast<int>(stream.reports.size()));
        std::string passed;
        std::vector<CursorPosition> found;
        for (std::size_t at = 0; at < stream.bytes.size();) {
            const std::size_t piece = std::uniform_int_distribution<std::size_t>(1, 6)(pick);
            for (const CursorPosition& report : filter.feed(stream.bytes.substr(at, piece), passed)) found.push_back(report);
            at += piece;
        }
        filter.finish(passed);
        ASSERT_EQ(passed, stream.typed) << "seed " << seed << ": " << shown(stream.bytes);
        ASSERT_EQ(found.size(), stream.reports.size()) << "seed " << seed << ": " << shown(stream.bytes);
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].row, stream.reports[i].row) << "seed " << seed;
            EXPECT_EQ(found[i].col, stream.reports[i].col) << "seed " << seed;
        }
        EXPECT_EQ(filter.owed(), 0) << "seed " << seed;
    }
}

TEST(AnswersModel, AtEveryWayOutNoReportIsLeftForTheNextReader) {
    int run = 0;
    for (const unsigned seed : seedsToRun("REVERSI_ANSWERS_SEED", kExits)) {
        std::mt19937 pick(seed);
        const Stream stream = randomStream(pick);
        const bool bySignal = run++ % 2 == 0;
        Pty tty(80);
        // Raw before anything is sent, so that the terminal's own line editing changes nothing
        // of it (an erase, a line end); the player's mode is that one too.
        termios raw{};
        ASSERT_EQ(tcgetattr(tty.terminal, &raw), 0);
        cfmakeraw(&raw);
        ASSERT_EQ(tcsetattr(tty.terminal, TCSANOW, &raw), 0);
        const termios player = raw;
        // The terminal has sent it all before the game goes: what it takes is all it would ever
        // get, and nothing is waited for in vain.
        ASSERT_EQ(write(tty.master, stream.bytes.data(), stream.bytes.size()), static_cast<ssize_t>(stream.bytes.size()));
        const pid_t child = endOwingAnswers(tty, player, raw, static_cast<int>(stream.reports.size()), bySignal);
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string leftover = leftForTheNextReader(tty, raw);
        // Typed after the last report, and taken along with it or not: a tail of those bytes.
        EXPECT_TRUE(stream.lastTyped.size() >= leftover.size() &&
                    stream.lastTyped.compare(stream.lastTyped.size() - leftover.size(), leftover.size(), leftover) == 0)
            << "seed " << seed << (bySignal ? ", by a signal" : ", at the way out") << ": left \"" << shown(leftover)
            << "\" of " << shown(stream.bytes);
    }
}

}  // namespace
