// The program entry: wires the real console to the menu. Arguments are ignored.
#include <ios>
#include <new>
#include <ostream>

#include "app/menu.h"
#include "dialogue/lines.h"
#include "dialogue/texts.h"
#include "terminal/terminal.h"

namespace {

// The exit status of a game the memory ran out for: no success.
constexpr int kOutOfMemory = 1;

}  // namespace

int main() {
    Terminal terminal;
    AiSide ai;
    YourSide you;
    Leaderboard leaderboard;
    // Where the memory runs out the streams say so (std::bad_alloc) rather than go quiet: a read
    // that failed so is no end of the input, and the game must not end as if it were.
    for (std::ios* stream : {static_cast<std::ios*>(&terminal.in()), static_cast<std::ios*>(&terminal.out()),
                             static_cast<std::ios*>(&terminal.err())}) {
        stream->exceptions(std::ios::badbit);
    }
    try {
        return runMenu(ai, you, leaderboard, terminal.in(), terminal.out(), terminal.err());
    } catch (const std::bad_alloc&) {
        // Told in the game's words: the terminal's output takes no memory it cannot have.
        std::ostream& err = terminal.err();
        err.exceptions(std::ios::goodbit);
        err.clear();
        err << text::GAME_ENDS_OUT_OF_MEMORY;
        lineEnd(err);
        err.flush();
        return kOutOfMemory;
    }
}
