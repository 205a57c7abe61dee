// Finds the games the tests type from fixed move lists (tests/support/move_lists.h): for each
// list, a game that ends as its name says, played through the game's own match loop with legal
// moves picked at random (a seed of its own for each list), or, for the shortest wipe-out, the
// first found in the order of the squares; and prints the header. After a change to the rules or
// to the computer's choice, the tests show games that go otherwise; then rebuild the lists and
// look at what changed:
//   cmake --build build --target find_games && build/find_games > tests/support/move_lists.h
// The same lists come out on every system: the random numbers are mt19937's own, used without
// the library's distributions, which differ between libraries.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "app/match.h"
#include "dialogue/texts.h"

namespace {

struct Square {
    int row;
    int col;
};

enum class Mover { Black, White };

// Picks black's (or, between two players, white's) next square among the legal ones; none ends
// the game there.
using Chooser = std::function<std::optional<Square>(Mover mover, const std::vector<Square>& legal)>;

struct Abandoned : std::runtime_error {
    Abandoned() : std::runtime_error("abandoned") {}
};

// What the game asks for, answered as a player types: the start screen's keys, a square where a
// move is asked, "n" to the replay question.
class Keyboard : public std::streambuf {
public:
    Keyboard(const std::string& shown, AiSide& ai, YourSide& you, const Chooser& choose)
        : shown_(shown), ai_(ai), you_(you), choose_(choose) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        typed_ = next();
        setg(typed_.data(), typed_.data(), typed_.data() + typed_.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    bool asked(const char* prompt) const {
        const std::string_view text(prompt);
        return shown_.size() >= text.size() && shown_.compare(shown_.size() - text.size(), text.size(), text) == 0;
    }

    std::string next() {
        if (asked(text::START_PRESS_KEY)) return "\n\n";
        if (asked(text::PLAY_AGAIN)) return "n\n";
        const bool black = asked(text::YOUR_PROMPT);
        if (!black && !asked(text::AI_PROMPT)) throw std::logic_error("the game asked for something unknown");
        std::vector<Square> legal;
        for (int row = 1; row <= 8; ++row) {
            for (int col = 1; col <= 8; ++col) {
                if (black ? you_.marked(row, col) : ai_.marked(row, col)) legal.push_back({row, col});
            }
        }
        const std::optional<Square> square = choose_(black ? Mover::Black : Mover::White, legal);
        if (!square) throw Abandoned();
        return std::to_string(square->row) + " " + std::to_string(square->col) + "\n";
    }

    const std::string& shown_;
    AiSide& ai_;
    YourSide& you_;
    const Chooser& choose_;
    std::string typed_;
};

class Screen : public std::streambuf {
public:
    std::string text;

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) text += traits_type::to_char_type(c);
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text.append(s, static_cast<std::size_t>(n));
        return n;
    }
};

struct Played {
    bool finished = false;     // to its end; otherwise abandoned where the chooser said
    std::vector<Square> moves;  // every square typed, in order
    std::string movers;         // who moved, in order: B black, W white (also the computer)
    std::string result;         // the result's text
    int black = 0;              // the disc counts at the end
    int white = 0;
};

Played play(bool vsComputer, const Chooser& choose) {
    Played played;
    const Chooser recording = [&](Mover mover, const std::vector<Square>& legal) {
        const std::optional<Square> square = choose(mover, legal);
        if (square) played.moves.push_back(*square);
        return square;
    };
    AiSide ai;
    YourSide you;
    Screen screen;
    Keyboard keyboard(screen.text, ai, you, recording);
    std::istream in(&keyboard);
    std::ostream out(&screen);
    in.tie(&out);
    in.exceptions(std::ios::badbit);  // an abandoned game is no end of the input (which would exit)
    try {
        if (vsComputer) {
            playVsComputer(ai, you, in, out);
        } else {
            playTwoPlayers(ai, you, in, out);
        }
        played.finished = true;
    } catch (const Abandoned&) {
    }
    // Who moved, in the order their prompts stand on the screen (each answered with a legal
    // square, the computer's with its own).
    const std::string& shown = screen.text;
    for (std::size_t at = 0;;) {
        const std::size_t black = shown.find(text::YOUR_PROMPT, at);
        const std::size_t white = shown.find(text::AI_PROMPT, at);
        if (black == std::string::npos && white == std::string::npos) break;
        const bool first = white == std::string::npos || (black != std::string::npos && black < white);
        played.movers += first ? 'B' : 'W';
        at = (first ? black : white) + 1;
    }
    for (const char* result : {text::WIN_ON_COUNT, text::LOSS_ON_COUNT, text::DRAW_VS_COMPUTER, text::WIN_BY_WIPE_OUT,
                               text::LOSS_BY_WIPE_OUT, text::FIRST_PLAYER_WINS, text::SECOND_PLAYER_WINS,
                               text::DRAW_TWO_PLAYERS}) {
        if (shown.find(result) != std::string::npos) played.result = result;
    }
    played.black = you.discCount();
    played.white = ai.discCount();
    return played;
}

// Random legal squares, after the forced first ones.
Chooser randomMoves(unsigned seed, std::vector<Square> first = {}) {
    auto pick = std::make_shared<std::mt19937>(seed);
    auto forced = std::make_shared<std::vector<Square>>(std::move(first));
    auto typed = std::make_shared<std::size_t>(0);
    return [pick, forced, typed](Mover, const std::vector<Square>& legal) -> std::optional<Square> {
        if (*typed < forced->size()) return (*forced)[(*typed)++];
        return legal[(*pick)() % legal.size()];
    };
}

bool passed(const Played& game, const char* twice) { return game.movers.find(twice, 1) != std::string::npos; }
bool lastMoverWas(const Played& game, char mover) { return !game.movers.empty() && game.movers.back() == mover; }

// The first game, from seed `seed` on, that `ends` as named.
Played find(bool vsComputer, unsigned seed, const std::function<bool(const Played&)>& ends,
            const std::vector<Square>& first = {}) {
    for (;; ++seed) {
        const Played game = play(vsComputer, randomMoves(seed, first));
        if (game.finished && ends(game)) return game;
    }
}

// Black's shortest wipe-out of the computer: every line of black's moves, shortest first, in the
// order of the squares.
Played shortestWipeOut() {
    for (std::size_t length = 1;; ++length) {
        std::vector<std::vector<Square>> lines = {{}};
        while (!lines.empty()) {
            const std::vector<Square> line = lines.back();
            lines.pop_back();
            std::vector<Square> next;
            std::size_t typed = 0;
            const Played game = play(true, [&](Mover, const std::vector<Square>& legal) -> std::optional<Square> {
                if (typed < line.size()) return line[typed++];
                next = legal;
                return std::nullopt;
            });
            if (game.finished) {
                if (game.result == text::WIN_BY_WIPE_OUT) return game;
                continue;
            }
            if (line.size() == length) continue;
            for (auto square = next.rbegin(); square != next.rend(); ++square) {
                std::vector<Square> longer = line;
                longer.push_back(*square);
                lines.push_back(longer);
            }
        }
    }
}

void print(const char* name, const char* what, const Played& game, std::size_t skip = 0) {
    std::printf("// %s\ninline const Moves %s = {", what, name);
    for (std::size_t i = skip; i < game.moves.size(); ++i) {
        if ((i - skip) % 14 == 0) std::printf("\n   ");
        std::printf(" \"%d %d\"%s", game.moves[i].row, game.moves[i].col, i + 1 < game.moves.size() ? "," : "");
    }
    std::printf("};\n");
}

}  // namespace

int main() {
    const auto is = [](const char* result) { return [result](const Played& g) { return g.result == result; }; };
    const auto wipedOut = [](const Played& g) { return g.black == 0 || g.white == 0; };

    std::printf(
        "// The games the tests type, as fixed move lists, so that the games do not come from the code under\n"
        "// test: a change to the rules or to the computer's choice shows as a game that goes otherwise (a\n"
        "// move refused, another ending, moves left over), never as another game found to fit.\n"
        "// Made by tools/find_games.cpp (its comment says how to make them again); not to be edited by hand.\n"
        "#pragma once\n\n#include <string>\n#include <vector>\n\nusing Moves = std::vector<std::string>;\n\n"
        "namespace games {\n\n// Against the computer: black's moves, in order.\n");
    const Played wipeOut = shortestWipeOut();
    print("kWinByWipeOut", "Black wipes the computer out, as soon as it can.", wipeOut);
    print("kLossByWipeOut", "The computer wipes black out.", find(true, 100, is(text::LOSS_BY_WIPE_OUT)));
    print("kWinAfterBlacksLastMove", "Black wins on the count; black made the last move.",
          find(true, 200, [&](const Played& g) { return is(text::WIN_ON_COUNT)(g) && lastMoverWas(g, 'B'); }));
    print("kWinAfterComputersLastMove", "Black wins on the count; the computer made the last move.",
          find(true, 300, [&](const Played& g) { return is(text::WIN_ON_COUNT)(g) && lastMoverWas(g, 'W'); }));
    print("kLossAfterBlacksLastMove", "The computer wins on the count; black made the last move.",
          find(true, 400, [&](const Played& g) { return is(text::LOSS_ON_COUNT)(g) && lastMoverWas(g, 'B'); }));
    print("kLossAfterComputersLastMove", "The computer wins on the count; the computer made the last move.",
          find(true, 500, [&](const Played& g) { return is(text::LOSS_ON_COUNT)(g) && lastMoverWas(g, 'W'); }));
    print("kDrawVsComputer", "A draw; the computer made the last move.",
          find(true, 600, [&](const Played& g) { return is(text::DRAW_VS_COMPUTER)(g) && lastMoverWas(g, 'W'); }));
    print("kBlackPasses", "Black must pass once while the computer can still move.",
          find(true, 700, [](const Played& g) { return passed(g, "WW"); }));
    print("kComputerPasses", "The computer must pass once while black can still move.",
          find(true, 800, [](const Played& g) { return passed(g, "BB"); }));
    print("kAnotherGame", "A game to its end: the computer wins on the count.", find(true, 900, is(text::LOSS_ON_COUNT)));
    print("kWonGame", "Black wins.", find(true, 1000, is(text::WIN_ON_COUNT)));
    const auto any = [](const Played&) { return true; };
    print("kAfter34", "Black's moves after a first move of 3 4, to the game's end.", find(true, 1100, any, {{3, 4}}), 1);
    print("kAfter34And56", "Black's moves after 3 4 and 5 6, to the game's end.",
          find(true, 1200, any, {{3, 4}, {5, 6}}), 2);

    std::printf("\n// Two players: black's and white's moves as they are asked for, in order.\n");
    print("kFirstWipesOut", "Black wipes white out.",
          find(false, 2000, [&](const Played& g) { return wipedOut(g) && g.white == 0; }));
    print("kSecondWipesOut", "White wipes black out.",
          find(false, 2100, [&](const Played& g) { return wipedOut(g) && g.black == 0; }));
    print("kFirstWinsOnCount", "Black wins on the count; white passes once on the way.",
          find(false, 2200,
               [&](const Played& g) { return !wipedOut(g) && is(text::FIRST_PLAYER_WINS)(g) && passed(g, "BB"); }));
    print("kSecondWinsOnCount", "White wins on the count.",
          find(false, 2300, [&](const Played& g) { return !wipedOut(g) && is(text::SECOND_PLAYER_WINS)(g); }));
    print("kTwoPlayerDraw", "A draw.", find(false, 2400, is(text::DRAW_TWO_PLAYERS)));
    print("kFirstPlayerPasses", "Black must pass once while white can still move.",
          find(false, 2500, [](const Played& g) { return passed(g, "WW"); }));
    print("kTwoPlayerGame", "A game to its end.", find(false, 2600, any));
    print("kAnotherTwoPlayerGame", "Another game to its end.", find(false, 2700, any));
    print("kTwoPlayerGameAfterWon", "A game to its end, after kWonGame in the same session.", find(false, 2800, any));
    print("kTwoPlayersAfter34And33", "Both players' moves after 3 4 and 3 3, to the game's end.",
          find(false, 2900, any, {{3, 4}, {3, 3}}), 2);
    std::printf("\n}  // namespace games\n");
    return 0;
}
