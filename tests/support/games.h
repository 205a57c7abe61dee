// Test helper: whole games typed from the fixed move lists of tests/support/move_lists.h, which
// tools/find_games.cpp made by a seeded search through the engine, so that the games do not come
// from the code under test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/match.h"
#include "tests/support/player.h"
#include "tests/support/move_lists.h"
#include "tests/support/screens.h"

inline bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Types `moves` at the move prompts, in order, and answers the start screen's key waits and the
// replay question ("no"). A game that asks for a move past the end of the list gets none: the
// dialogue's Player fails the test there.
class Typist {
public:
    explicit Typist(Moves moves) : moves_(std::move(moves)) {}

    std::string operator()(const std::string& prompt) {
        if (endsWith(prompt, kStartPressKey)) return "\n\n";
        if (endsWith(prompt, kPlayAgain)) return "n\n";
        if ((endsWith(prompt, kYourPrompt) || endsWith(prompt, kAiPrompt)) && next_ < moves_.size()) {
            return moves_[next_++] + "\n";
        }
        return "";
    }

    // Every move of the list was asked for: the game went as the list says.
    bool allTyped() const { return next_ == moves_.size(); }

private:
    Moves moves_;
    std::size_t next_ = 0;
};

// One whole game played through the real match code, with what it printed.
struct PlayedGame {
    std::string screen;
    std::vector<std::string> waits;
    bool allTyped = false;
    AiSide ai;
    YourSide you;
};

inline PlayedGame playGame(bool vsComputer, const Moves& moves, int scoreBefore = 0) {
    PlayedGame game;
    game.you.addScore(scoreBefore);
    Typist typist(moves);
    Dialogue dialogue({}, std::ref(typist));
    if (vsComputer) {
        playVsComputer(game.ai, game.you, dialogue.in, dialogue.out);
    } else {
        playTwoPlayers(game.ai, game.you, dialogue.in, dialogue.out);
    }
    game.screen = dialogue.screen.text;
    game.waits = dialogue.player.waits;
    game.allTyped = typist.allTyped();
    return game;
}
