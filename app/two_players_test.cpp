/*
 * Plays two-player games from canned input and checks the text that reaches the screen, because
 * prompts, messages and boards are all that tell the two players apart. Most tests take a finished
 * PlayedGame from playGame() and search its screen text, while one drives playTwoPlayers() itself
 * so that it can feed bad input. Where a game must run to its end, allTyped confirms that the list
 * of moves was used up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "tests/support/games.h"
#include "tests/support/gbk.h"
#include "tests/support/screens.h"

namespace {

// Compared with endsWith(), so nothing may be printed after the kAgain text.
std::string tail(const std::string& message) { return message + "\n" + kAgain; }

// The final board, as the computer's copy holds it, drawn by the test.
std::string finalBoard(const PlayedGame& g) { return drawn(g.ai, g.you.discCount(), g.ai.discCount()); }

TEST(TwoPlayers, StartScreenHasNineEmptyLinesAndNoScore) {
    const PlayedGame g = playGame(false, games::kFirstWinsOnCount, 12);
    // Compared from position 0, so any output ahead of the first clear fails too. The 12 handed to
    // playGame() must come back as the score.
    const std::string start = kClear + "\n\n\n\n\n\n\n\n\n" + kStartPressKey + kClear + kBoardTop;
    EXPECT_EQ(g.screen.substr(0, start.size()), start);
    EXPECT_EQ(g.you.score(), 12);
}

TEST(TwoPlayers, SecondPlayerTypesWithItsOwnTexts) {
    AiSide ai;
    YourSide you;
    Typist rest(games::kTwoPlayersAfter34And33);
    // After black's 3 4, white's turn takes three lines: a non-number, a square off the board, and
    // 3 3, whose trailing word is ignored. std::ref hands over the Typist itself, so allTyped()
    // below reads the object that did the typing.
    Dialogue d({"\n\n", "3 4\n", "x\n", "0 0\n", "3 3 junk\n"}, std::ref(rest));
    playTwoPlayers(ai, you, d.in, d.out);
    EXPECT_TRUE(rest.allTyped());
    const std::string expected = kAiPrompt + gbk("　　　　AI set is not number...\n\n") + kAiPrompt +
                                 gbk("　　　　AI set is error...\n") + "\n" + kAiPrompt + kClear;
    EXPECT_TRUE(contains(d.screen.text, expected));
    EXPECT_FALSE(contains(d.screen.text, kAiPrompt + "3 3"));  // nothing is chosen for white
}

struct EndCase {
    const char* name;
    const Moves* moves;
    std::string message;
    const std::string* lastPrompt;  // whose move wiped the other out; none: the count decides
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class TwoPlayersEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(TwoPlayersEnd, NamesTheWinningSideAndLeavesTheScore) {
    const EndCase& c = GetParam();
    const PlayedGame g = playGame(false, *c.moves);
    EXPECT_TRUE(g.allTyped);
    EXPECT_EQ(g.you.score(), 0);
    if (c.lastPrompt) {
        // Right after the winning move (and the first player's pass message): no final board.
        EXPECT_TRUE(g.you.turnState() == TURN_OPPONENT_WIPED || g.ai.turnState() == TURN_OPPONENT_WIPED);
        EXPECT_TRUE(endsWith(g.screen, *c.lastPrompt + tail(c.message)) ||
                    endsWith(g.screen, *c.lastPrompt + kPass + tail(c.message)));
    } else {
        EXPECT_TRUE(endsWith(g.screen, finalBoard(g) + tail(c.message)))
            << "the final board from the white copy stands above the result";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Results, TwoPlayersEnd,
    ::testing::Values(EndCase{"FirstWipesOut", &games::kFirstWipesOut, kFirstPlayerWins, &kYourPrompt},
                      EndCase{"SecondWipesOut", &games::kSecondWipesOut, kSecondPlayerWins, &kAiPrompt},
                      EndCase{"FirstWinsOnCount", &games::kFirstWinsOnCount, kFirstPlayerWins, nullptr},
                      EndCase{"SecondWinsOnCount", &games::kSecondWinsOnCount, kSecondPlayerWins, nullptr},
                      EndCase{"Draw", &games::kTwoPlayerDraw, kTwoPlayerDraw, nullptr}));

TEST(TwoPlayers, FirstPlayerPassShowsTheMessageAfterTheSecondPlayersMove) {
    const std::string passRound = kClear + kPass + kClear + kBoardTop;
    const PlayedGame g = playGame(false, games::kFirstPlayerPasses);
    EXPECT_TRUE(g.allTyped);
    // ASSERT stops the test on a miss: find() would return npos, and adding the sizes would wrap
    // it round to a small wrong offset.
    ASSERT_TRUE(contains(g.screen, passRound)) << "the first player never passed";
    const std::size_t at = g.screen.find(passRound) + kClear.size() + kPass.size() + kClear.size();
    const std::string secondsScreen = screenFrom(g.screen, at);
    // A board with its prompt has 21 line breaks, as the next test shows; this screen also carries
    // the pass message and has one more.
    EXPECT_EQ(std::count(secondsScreen.begin(), secondsScreen.end(), '\n'), 21 + 1);
    EXPECT_TRUE(contains(secondsScreen, kAiPrompt));
    EXPECT_TRUE(endsWith(secondsScreen, kPass));
}

TEST(TwoPlayers, SecondPlayerPassPrintsNothing) {
    // Two clears with nothing between them are the skipped turn: the first player's prompt is
    // followed directly by that player's next board.
    const std::string skipped = kYourPrompt + kClear + kClear + kBoardTop;
    const PlayedGame g = playGame(false, games::kFirstWinsOnCount);
    EXPECT_TRUE(g.allTyped);
    ASSERT_TRUE(contains(g.screen, skipped)) << "the second player never passed";
    const std::size_t at = g.screen.find(skipped) + kYourPrompt.size() + 2 * kClear.size();
    const std::string next = screenFrom(g.screen, at);
    EXPECT_EQ(std::count(next.begin(), next.end(), '\n'), 21);  // the first player's board
    EXPECT_TRUE(endsWith(next, kYourPrompt));
}

}  // namespace
