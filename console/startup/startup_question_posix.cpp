#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "console/fd_io_posix.h"
#include "console/startup/startup_question.h"
#include "console/startup/terminal_mode_posix.h"

namespace {

constexpr std::string_view kSaveAndAsk = "\x1b" "7\x1b[6n";
constexpr std::string_view kAsk = "\x1b[6n";
constexpr std::string_view kDiscUtf8 = "\xE2\x97\x8F";  // ●
constexpr std::string_view kDiscGbk = "\xA1\xF1";
// ä: two bytes that a UTF-8 terminal draws in one column, also one that draws ambiguous
// characters wide (é would not do: it is ambiguous); a GBK or single-byte terminal draws two.
constexpr std::string_view kUtf8Probe = "\xC3\xA4";
constexpr std::string_view kRestoreAndErase = "\x1b" "8\x1b[K";

// How many columns the cursor moved from `from` to `to`; -1 when it left the line.
int moved(const CursorPosition& from, const CursorPosition& to) {
    return from.row == to.row ? to.col - from.col : -1;
}

// Reads until `count` answers are in or the time is up; everything else read is kept.
std::vector<CursorPosition> awaitAnswers(int in, std::chrono::milliseconds wait, int count,
                                         StartupAnswer& answer) {
    std::vector<CursorPosition> answers;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (static_cast<int>(answers.size()) < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd ready{in, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) break;
        char chunk[256];
        const std::size_t n = readSome(in, chunk, sizeof chunk);
        if (n == 0) break;  // the end of the input is for the game's reads to find
        for (const CursorPosition& position :
             answer.reports.feed(std::string_view(chunk, n), answer.typed)) {
            answers.push_back(position);
        }
    }
    return answers;
}

}  // namespace

StartupAnswer askTerminal(int in, int out, Encoding locale, std::chrono::milliseconds wait) {
    StartupAnswer answer;
    answer.encoding = locale == Encoding::Utf8 ? Encoding::Utf8 : Encoding::Gbk;
    answer.width = locale == Encoding::Utf8 ? AmbiguousWidth::Narrow : AmbiguousWidth::Wide;
    struct termios player {};
    if (tcgetattr(in, &player) != 0) return answer;
    struct termios question = player;
    question.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    question.c_cc[VMIN] = 1;
    question.c_cc[VTIME] = 0;
    if (!holdTerminalMode(in, player, question)) return answer;
    answer.held = true;
    answer.player = player;

    std::string ask(kSaveAndAsk);
    if (locale == Encoding::Unnamed) {
        ask += kUtf8Probe;
        ask += kAsk;
    }
    ask += locale == Encoding::Gbk ? kDiscGbk : kDiscUtf8;
    ask += kAsk;
    const int count = locale == Encoding::Unnamed ? 3 : 2;
    answer.reports.expectReports(count);
    writeAll(out, ask);
    const std::vector<CursorPosition> answers = awaitAnswers(in, wait, count, answer);
    writeAll(out, kRestoreAndErase);

    std::size_t disc = 0;  // the answer before ● was written
    if (locale == Encoding::Unnamed) {
        if (answers.size() < 2 || moved(answers[0], answers[1]) != 1) return answer;  // GBK, as is
        answer.encoding = Encoding::Utf8;
        answer.width = AmbiguousWidth::Narrow;
        disc = 1;
    }
    if (answers.size() >= disc + 2) {
        const int columns = moved(answers[disc], answers[disc + 1]);
        if (columns == 1) answer.width = AmbiguousWidth::Narrow;
        if (columns == 2) answer.width = AmbiguousWidth::Wide;
    }
    return answer;
}
