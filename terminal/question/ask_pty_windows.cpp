#include "terminal/question/ask_pty_windows.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "io/handle_io_windows.h"

PtyAnswer askPty(HANDLE in, HANDLE out, Encoding locale, std::chrono::milliseconds wait) {
    PtyAnswer answer{decide(locale, {}), {}, {}};
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Reads until `count` answers are in or the wait is over; everything else read is kept.
    const auto await = [&](int count) {
        std::vector<CursorPosition> answers;
        // A pipe cannot be waited on with a time limit; what it holds can be looked at, though.
        while (static_cast<int>(answers.size()) < count && std::chrono::steady_clock::now() < deadline) {
            DWORD waiting = 0;
            if (!PeekNamedPipe(in, nullptr, 0, nullptr, &waiting, nullptr)) break;  // the pipe is gone
            if (waiting == 0) {
                Sleep(5);
                continue;
            }
            char chunk[256];
            DWORD got = 0;
            if (!ReadFile(in, chunk, std::min<DWORD>(waiting, sizeof chunk), &got, nullptr) || got == 0) break;
            for (const CursorPosition& position : answer.reports.feed(std::string_view(chunk, got), answer.typed)) {
                answers.push_back(position);
            }
        }
        return answers;
    };
    StartupQuestion question(locale);
    askInRounds(
        question,
        [&](const Question& round) {
            answer.reports.expectReports(round.answers);
            writeAll(out, round.text);
        },
        await);
    answer.decision = question.decision();
    return answer;
}
