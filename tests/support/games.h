// Test helper: finds games that reach a given ending by playing the real match code with
// seeded, partly greedy players, so the move lines come from the engine and not from a hand.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ai/choose_move.h"
#include "app/match.h"
#include "dialogue/texts.h"
#include "tests/support/player.h"

inline std::vector<Square> markedSquares(const SideBoard& side) {
    std::vector<Square> squares;
    for (int row = 1; row <= 8; ++row) {
        for (int col = 1; col <= 8; ++col) {
            if (side.marked(row, col)) squares.push_back({row, col});
        }
    }
    return squares;
}

inline bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Which colour a greedy player works against: its move keeps the fewest discs of that colour
// on the board after the move (and, against the computer, after the computer's answer).
enum class Aim { Random, FewestBlack, FewestWhite };

// Plays moves for both colours (white only in a two-player game) and answers the other
// prompts: the key waits of the start screen and "no" to another game.
class GreedyPlayers {
public:
    GreedyPlayers(AiSide& ai, YourSide& you, bool vsComputer, Aim aim, std::uint32_t seed)
        : ai_(ai), you_(you), vsComputer_(vsComputer), aim_(aim), random_(seed) {}

    std::vector<std::string> moves;  // every move typed, in order, as "row col"

    std::string operator()(const std::string& prompt) {
        if (endsWith(prompt, text::START_PRESS_KEY)) return "\n\n";
        if (endsWith(prompt, text::PLAY_AGAIN)) return "n\n";
        Square move{};
        if (endsWith(prompt, text::YOUR_PROMPT)) {
            move = pick(markedSquares(you_), [&](Square s) { return afterBlack(s); });
        } else if (endsWith(prompt, text::AI_PROMPT)) {
            move = pick(markedSquares(ai_), [&](Square s) { return afterWhite(s); });
        } else {
            return "";
        }
        moves.push_back(std::to_string(move.row) + " " + std::to_string(move.col));
        return moves.back() + "\n";
    }

private:
    template <typename Score>
    Square pick(const std::vector<Square>& options, Score score) {
        if (options.empty()) return {0, 0};
        const std::size_t any = random_() % options.size();
        if (aim_ == Aim::Random || random_() % 4 == 0) return options[any];
        Square best = options[any];
        int bestScore = score(best);
        for (const Square& s : options) {
            const int value = score(s);
            if (value < bestScore) {
                best = s;
                bestScore = value;
            }
        }
        return best;
    }

    int counted(const YourSide& you, const AiSide& ai) const {
        return aim_ == Aim::FewestBlack ? you.discCount() : ai.discCount();
    }

    int afterBlack(Square s) const {
        YourSide you = you_;
        AiSide ai = ai_;
        std::ostringstream sink;
        you.placeDisc(s.row, s.col, ai, sink);
        if (vsComputer_) {
            you.copyBoardTo(ai);
            ai.scanMoves();
            if (ai.turnState() != TURN_MUST_PASS && ai.turnState() != TURN_OPPONENT_WIPED) {
                const Square answer = chooseMove(ai);
                ai.placeDisc(answer.row, answer.col, you, sink);
            }
        }
        return counted(you, ai);
    }

    int afterWhite(Square s) const {
        YourSide you = you_;
        AiSide ai = ai_;
        std::ostringstream sink;
        ai.placeDisc(s.row, s.col, you, sink);
        return counted(you, ai);
    }

    AiSide& ai_;
    YourSide& you_;
    bool vsComputer_;
    Aim aim_;
    std::mt19937 random_;
};

// One whole game played through the real match code, with what it printed and what was typed.
struct PlayedGame {
    std::string screen;
    std::vector<std::string> moves;
    std::vector<std::string> waits;
    AiSide ai;
    YourSide you;
};

inline PlayedGame playSeededGame(bool vsComputer, Aim aim, std::uint32_t seed, int scoreBefore = 0) {
    PlayedGame game;
    game.you.addScore(scoreBefore);
    GreedyPlayers players(game.ai, game.you, vsComputer, aim, seed);
    Dialogue dialogue({}, std::ref(players));
    if (vsComputer) {
        playVsComputer(game.ai, game.you, dialogue.in, dialogue.out);
    } else {
        playTwoPlayers(game.ai, game.you, dialogue.in, dialogue.out);
    }
    game.screen = dialogue.screen.text;
    game.moves = players.moves;
    game.waits = dialogue.player.waits;
    return game;
}

// The first seeded game (up to `tries`) whose screen satisfies `wanted`; an empty screen when
// none does.
inline PlayedGame findGame(bool vsComputer, Aim aim, const std::function<bool(const PlayedGame&)>& wanted,
                           int tries = 2000) {
    for (int seed = 1; seed <= tries; ++seed) {
        PlayedGame game = playSeededGame(vsComputer, aim, static_cast<std::uint32_t>(seed));
        if (wanted(game)) return game;
    }
    return PlayedGame{};
}
