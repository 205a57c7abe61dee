#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "dialogue/screen.h"
#include "tests/support/games.h"
#include "tests/support/gbk.h"
#include "tests/support/screens.h"

namespace {

std::string tail(const char* message) { return std::string(message) + "\n" + kAgain; }

// The final board, as the computer's copy holds it, drawn by the test.
std::string finalBoard(const PlayedGame& g) { return drawn(g.ai, g.you.discCount(), g.ai.discCount()); }

TEST(TwoPlayers, StartScreenHasNineEmptyLinesAndNoScore) {
    const PlayedGame g = playSeededGame(false, Aim::Random, 1, 12);
    const std::string start = kClear + "\n\n\n\n\n\n\n\n\n" + gbk("　　　　　　　开始游戏(按任意键继续)...") +
                              kClear + kBoardTop;
    EXPECT_EQ(g.screen.substr(0, start.size()), start);
    EXPECT_EQ(g.you.score(), 12);
}

TEST(TwoPlayers, SecondPlayerTypesWithItsOwnTexts) {
    AiSide ai;
    YourSide you;
    GreedyPlayers rest(ai, you, false, Aim::Random, 1);
    Dialogue d({"\n\n", "3 4\n", "x\n", "0 0\n", "3 3 junk\n"}, std::ref(rest));
    playTwoPlayers(ai, you, d.in, d.out);
    const std::string expected = kAiPrompt + gbk("　　　　AI set is not number...\n\n") + kAiPrompt +
                                 gbk("　　　　AI set is error...\n") + "\n" + kAiPrompt + kClear;
    EXPECT_TRUE(contains(d.screen.text, expected));
    EXPECT_FALSE(contains(d.screen.text, kAiPrompt + "3 3"));  // nothing is chosen for white
}

struct EndCase {
    const char* name;
    Aim aim;
    const char* message;
    bool byWipeOut;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class TwoPlayersEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(TwoPlayersEnd, NamesTheWinningSideAndLeavesTheScore) {
    const EndCase& c = GetParam();
    const PlayedGame g = findGame(false, c.aim, [&](const PlayedGame& g) {
        const bool wiped = g.you.turnState() == TURN_OPPONENT_WIPED ||
                           g.ai.turnState() == TURN_OPPONENT_WIPED;
        return wiped == c.byWipeOut && contains(g.screen, tail(c.message));
    });
    ASSERT_FALSE(g.screen.empty()) << "no such game found";
    EXPECT_EQ(g.you.score(), 0);
    if (c.byWipeOut) {
        // Right after the winning move (and the first player's pass message): no final board.
        const std::string& prompt = c.aim == Aim::FewestWhite ? kYourPrompt : kAiPrompt;
        EXPECT_TRUE(endsWith(g.screen, prompt + tail(c.message)) ||
                    endsWith(g.screen, prompt + kPass + tail(c.message)));
    } else {
        EXPECT_TRUE(endsWith(g.screen, finalBoard(g) + tail(c.message)))
            << "the final board from the white copy stands above the result";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Results, TwoPlayersEnd,
    ::testing::Values(EndCase{"FirstWipesOut", Aim::FewestWhite, text::FIRST_PLAYER_WINS, true},
                      EndCase{"SecondWipesOut", Aim::FewestBlack, text::SECOND_PLAYER_WINS, true},
                      EndCase{"FirstWinsOnCount", Aim::Random, text::FIRST_PLAYER_WINS, false},
                      EndCase{"SecondWinsOnCount", Aim::Random, text::SECOND_PLAYER_WINS, false},
                      EndCase{"Draw", Aim::Random, text::DRAW_TWO_PLAYERS, false}));

TEST(TwoPlayers, FirstPlayerPassShowsTheMessageAfterTheSecondPlayersMove) {
    const std::string passRound = kClear + kPass + kClear + kBoardTop;
    const PlayedGame g = findGame(false, Aim::Random, [&](const PlayedGame& g) {
        return contains(g.screen, passRound);
    });
    ASSERT_FALSE(g.screen.empty()) << "no such game found";
    const std::size_t at = g.screen.find(passRound) + kClear.size() + kPass.size() + kClear.size();
    const std::string secondsScreen = screenFrom(g.screen, at);
    EXPECT_EQ(std::count(secondsScreen.begin(), secondsScreen.end(), '\n'), 21 + 1);
    EXPECT_TRUE(contains(secondsScreen, kAiPrompt));
    EXPECT_TRUE(endsWith(secondsScreen, kPass));
}

TEST(TwoPlayers, SecondPlayerPassPrintsNothing) {
    const std::string skipped = kYourPrompt + kClear + kClear + kBoardTop;
    const PlayedGame g = findGame(false, Aim::Random, [&](const PlayedGame& g) {
        return contains(g.screen, skipped);
    });
    ASSERT_FALSE(g.screen.empty()) << "no such game found";
    const std::size_t at = g.screen.find(skipped) + kYourPrompt.size() + 2 * kClear.size();
    const std::string next = screenFrom(g.screen, at);
    EXPECT_EQ(std::count(next.begin(), next.end(), '\n'), 21);  // the first player's board
    EXPECT_TRUE(endsWith(next, kYourPrompt));
}

}  // namespace
