#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "io/fd_io_posix.h"
#include "terminal/question/ask_terminal_posix.h"
#include "terminal/question/question.h"
#include "terminal/answers/owed_answers_posix.h"
#include "terminal/hold/terminal_hold_posix.h"

namespace {

// Reads until `count` answers are in or `deadline` has passed; everything else read is kept.
std::vector<CursorPosition> awaitAnswers(int in, std::chrono::steady_clock::time_point deadline, int count,
                                         StartupAnswer& answer) {
    std::vector<CursorPosition> answers;
    while (static_cast<int>(answers.size()) < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd ready{in, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) break;
        bool ended = false;
        for (const CursorPosition& position : owed_answers::read(in, answer.typed, ended)) answers.push_back(position);
        if (ended) break;  // the end of the input is for the game's reads to find
    }
    return answers;
}

}  // namespace

StartupAnswer askTerminal(int in, int out, Encoding locale, std::chrono::milliseconds wait) {
    StartupAnswer answer;
    answer.question = StartupQuestion(locale);
    struct termios player {};
    if (!waitForTheForeground(in) || tcgetattr(in, &player) != 0) return answer;
    // The signal keys keep their meaning; the rest of the line editing is the game's. (IEXTEN
    // goes too: some systems act on literal-next and discard even without canonical mode.)
    struct termios game = player;
    game.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL | IEXTEN));
    game.c_cc[VMIN] = 1;
    game.c_cc[VTIME] = 0;
    if (!holdTerminalMode(in, player, game)) return answer;
    answer.held = true;
    answer.player = player;
    // A full-screen program from here on: the question and the game on a screen of their own.
    useFullScreen(out);

    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Each round's answers are owed from before it is written: a signal that ends the game as
    // soon as the terminal has the request must still take them off it.
    askInRounds(
        answer.question,
        [&](const Question& round) {
            owed_answers::roundAsked(round.answers);
            writeAll(out, round.text);
        },
        [&](int count) { return awaitAnswers(in, deadline, count, answer); });
    return answer;
}
