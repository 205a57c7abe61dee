/*
 * Plays games against the computer from scripted input and compares the printed text, the score
 * and the disc counts with what is expected. Openings under test are typed as fixed lines and a
 * Typist supplies the moves after them; allTyped() then shows that the game went as listed,
 * without which the screen checks would be about some other game. Screens are cut out of the
 * transcript at clears and prompts, so several tests depend on the exact order in which playRounds
 * clears, draws and prints.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "tests/support/boards.h"
#include "tests/support/games.h"
#include "tests/support/gbk.h"
#include "tests/support/screens.h"

namespace {

const std::string kYourError = gbk("　　　　Your set is error...\n");

// The text printed after the n-th (0-based) occurrence of `marker`, up to the next clear.
std::string afterNth(const std::string& text, const std::string& marker, int n) {
    std::size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        // Later searches begin one past the last hit so that it is not found again; the first
        // begins at 0 so that a marker at the very start counts.
        at = text.find(marker, i == 0 ? 0 : at + 1);
        if (at == std::string::npos) return "<missing>";
    }
    return screenFrom(text, at + marker.size());
}

std::string aiLine(Square s) {
    return kAiPrompt + std::to_string(s.row) + " " + std::to_string(s.col) + "\n";
}

TEST(VsComputer, FirstRoundScreensByteForByte) {
    AiSide ai;
    YourSide you;
    Typist rest(games::kAfter34);
    // The two line ends arrive in one read and serve both key waits of the start screen, which is
    // why waits[1] is already the first move. std::ref keeps the Typist shared with the test, so
    // allTyped() sees the moves taken from it.
    Dialogue d({"\n\n", "3 4\n"}, std::ref(rest));
    playVsComputer(ai, you, d.in, d.out);
    EXPECT_TRUE(rest.allTyped());

    // The counts given with the boards are black's, then white's: 2 and 2, then 4 and 1 once 3 4
    // has turned 4 4, then 3 and 3 once the computer's 3 3 has turned it back.
    const std::string expected =
        kClear + "\n\n\n\n\n\n\n" + gbk("　　　　　　　您的当前分数为: 0\n\n") +
        gbk("　　　　　　　开始游戏(按任意键继续)...") + kClear +
        drawn({"........", "........", "........", "...OX...", "...XO...", "........", "........", "........"}, 2, 2) +
        kYourPrompt + kClear +
        drawn({"........", "........", "...X....", "...XX...", "...XO...", "........", "........", "........"}, 4, 1) +
        gbk("　　　　AI set (行与列): 3 3\n") + kClear +
        drawn({"........", "........", "..OX....", "...OX...", "...XO...", "........", "........", "........"}, 3, 3) +
        kYourPrompt;
    ASSERT_GE(d.screen.text.size(), expected.size());
    EXPECT_EQ(d.screen.text.substr(0, expected.size()), expected);
    ASSERT_GE(d.player.waits.size(), 3u);
    EXPECT_EQ(d.player.waits[0], gbk("　　　　　　　开始游戏(按任意键继续)..."));
    EXPECT_EQ(d.player.waits[1], kYourPrompt);
    EXPECT_EQ(d.player.waits[2], kYourPrompt);
}

// A case must end with 3 4 being taken, since the moves in kAfter34 continue from that position.
struct ReadCase {
    const char* name;
    std::string typed;     // at the first prompt, ending with a move that is taken
    std::string printed;   // between that prompt and the computer's screen
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class FirstMoveInput : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FirstMoveInput, IsCheckedAndAskedAgain) {
    AiSide ai;
    YourSide you;
    Typist rest(games::kAfter34);
    Dialogue d({"\n\n", GetParam().typed}, std::ref(rest));
    playVsComputer(ai, you, d.in, d.out);
    EXPECT_TRUE(rest.allTyped());
    EXPECT_EQ(afterNth(d.screen.text, kYourPrompt, 0), GetParam().printed);
    EXPECT_TRUE(contains(d.screen.text, aiLine({3, 3})));  // the move 3 4 was played
}

const std::string kNotNumber = gbk("　　　　Your set is not number...\n\n") + kYourPrompt;
const std::string kRejected = kYourError + "\n" + kYourPrompt;

// 4294967299 is 2^32 + 3, so cutting it to 32 bits would give 3 and make a legal 3 4 of it. In "3
// d 7" the 7 must go with its line, or it would become the next row. In "9 9 3 4" the line is kept
// after 9 9 is refused, so 3 4 is read from what remains of it.
INSTANTIATE_TEST_SUITE_P(
    Typed, FirstMoveInput,
    ::testing::Values(ReadCase{"OneLine", "3 4\n", ""},
                      ReadCase{"TwoLines", "3\n4\n", ""},
                      ReadCase{"Comma", "3,4\n3 4\n", kNotNumber},
                      ReadCase{"Letters", "c d\n3 4\n", kNotNumber},
                      ReadCase{"RowThenLetter", "3 d 7\n3 4\n", kNotNumber},
                      ReadCase{"TooLargeFor32Bits", "4294967299 4\n3 4\n", kNotNumber},
                      ReadCase{"ZeroZero", "0 0\n3 4\n", kRejected},
                      ReadCase{"NineNine", "9 9\n3 4\n", kRejected},
                      ReadCase{"MinusOneHundred", "-1 100\n3 4\n", kRejected},
                      ReadCase{"NotMarked", "3 3\n3 4\n", kRejected},
                      ReadCase{"RejectedThenNotNumber", "0 0\nx\n3 4\n", kRejected + kNotNumber},
                      ReadCase{"RejectedTwiceOnOneLine", "0 0\n9 9 3 4\n", kRejected + kRejected}));

// After 3 4 and the computer's 3 3, black's only move in row five is 5 6 (it closes the white
// 5 5 against black's 5 4), and the computer answers it with 3 5, the first in its order of
// white's 2 4, 3 5, 4 6, 6 4 and 6 6.
TEST(VsComputer, RestOfTheLineIsDroppedAfterTheFirstReadButKeptAfterARefusal) {
    {
        // "3 4 5": the 5 is lost, the next line is the whole second move.
        AiSide ai;
        YourSide you;
        Typist rest(games::kAfter34And56);
        // Had the 5 stayed, the next read would be 5 5, a white disc, and the refusal would show
        // after the second prompt.
        Dialogue d({"\n\n", "3 4 5\n", "5 6\n"}, std::ref(rest));
        playVsComputer(ai, you, d.in, d.out);
        EXPECT_TRUE(rest.allTyped());
        EXPECT_EQ(afterNth(d.screen.text, kYourPrompt, 1), "");
        EXPECT_TRUE(contains(d.screen.text, aiLine({3, 5}))) << "black's second move was not 5 6";
    }
    {
        // After a refusal "3 4 5" leaves the 5, which is the row of the next move.
        AiSide ai;
        YourSide you;
        Typist rest(games::kAfter34And56);
        // Row 5 is left over from "3 4 5", column 6 comes from the next line, and the 9 is dropped
        // because this is the first good read of a new turn. The refused 0 0 adds a prompt, so the
        // second move's prompt is number 2 counted from 0.
        Dialogue d({"\n\n", "0 0\n", "3 4 5\n", "6 9\n"}, std::ref(rest));
        playVsComputer(ai, you, d.in, d.out);
        EXPECT_TRUE(rest.allTyped());
        EXPECT_EQ(afterNth(d.screen.text, kYourPrompt, 2), "");
        EXPECT_TRUE(contains(d.screen.text, aiLine({3, 5}))) << "black's second move was not 5 6";
        EXPECT_EQ(d.player.waits[3], kYourPrompt);  // waiting for the column only
    }
}

std::string resultTail(const std::string& message) { return message + "\n" + kAgain; }

// playRounds returns straight after black's placeDisc, before another clear or drawing, so the
// result follows the last prompt directly.
TEST(VsComputer, HumanWipingOutTheComputerWinsAtOnceWithoutABoard) {
    const PlayedGame g = playGame(true, games::kWinByWipeOut);
    EXPECT_TRUE(g.allTyped);
    EXPECT_TRUE(endsWith(g.screen, kYourPrompt + resultTail(kWinByWipeOut)));
    EXPECT_EQ(g.you.score(), 5);
    EXPECT_EQ(g.ai.discCount(), 0);
}

TEST(VsComputer, ComputerWipingOutTheHumanCostsTwo) {
    const PlayedGame g = playGame(true, games::kLossByWipeOut);
    EXPECT_TRUE(g.allTyped);
    // Right below the computer's move (and the human's pass message, if the human passed).
    const std::string tail = resultTail(kLossByWipeOut);
    const std::string last = g.screen.substr(g.screen.rfind(kAiPrompt));
    const std::string afterMove = last.substr(last.find('\n') + 1);
    EXPECT_TRUE(afterMove == tail || afterMove == kPass + tail) << afterMove;
    EXPECT_EQ(g.you.score(), -2);
    EXPECT_EQ(g.you.discCount(), 0);
}

struct CountCase {
    const char* name;
    const Moves* moves;
    std::string message;
    int scoreChange;
    bool computerMovedLast;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class VsComputerCount : public ::testing::TestWithParam<CountCase> {};

// The count decides once both must pass. After the computer's last move one more round runs:
// the screen is cleared, the pass message shows, and the board and the result stand below it.
TEST_P(VsComputerCount, ShowsTheFinalBoardFromTheComputersCopyAndScores) {
    const CountCase& c = GetParam();
    const PlayedGame g = playGame(true, *c.moves);
    EXPECT_TRUE(g.allTyped);
    // Only a last move by the computer needs this, because its turn state dates from before that
    // move. When black moves last, white is scanned in the same round, and just the clear before
    // white's turn stands above the board.
    const std::string extraRound = kClear + kPass + kClear + kPass;
    const std::string ending = drawn(g.ai, g.you.discCount(), g.ai.discCount()) + resultTail(c.message);
    EXPECT_TRUE(endsWith(g.screen, (c.computerMovedLast ? extraRound : kClear) + ending))
        << g.screen.substr(g.screen.size() - std::min<std::size_t>(g.screen.size(), 600));
    EXPECT_EQ(g.you.score(), c.scoreChange);
    const int white = g.ai.discCount();
    const int black = g.you.discCount();
    // The sign of the score change says who must hold more discs: above 0 black, below 0 white, at
    // 0 neither.
    EXPECT_TRUE(c.scoreChange > 0 ? black > white : c.scoreChange < 0 ? white > black : white == black);
}

INSTANTIATE_TEST_SUITE_P(
    Results, VsComputerCount,
    ::testing::Values(CountCase{"WinAfterHumansLastMove", &games::kWinAfterBlacksLastMove, kWinOnCount, 5, false},
                      CountCase{"WinAfterComputersLastMove", &games::kWinAfterComputersLastMove, kWinOnCount, 5, true},
                      CountCase{"LossAfterHumansLastMove", &games::kLossAfterBlacksLastMove, kLossOnCount, -5, false},
                      CountCase{"LossAfterComputersLastMove", &games::kLossAfterComputersLastMove, kLossOnCount, -5,
                                true},
                      CountCase{"Draw", &games::kDrawVsComputer, kDrawVsComputer, 0, true}));

TEST(VsComputer, HumanPassShowsNoBoardAndTheMessageBelowTheComputersMove) {
    const std::string passRound = kClear + kPass + kClear;
    const PlayedGame g = playGame(true, games::kBlackPasses);
    EXPECT_TRUE(g.allTyped);
    std::size_t at = g.screen.find(passRound);
    // The end of a game can print the same three pieces when neither side can move, but there the
    // pass message comes next. Only a board after them shows a round in which the computer moved,
    // so other hits are stepped over.
    while (at != std::string::npos && g.screen.compare(at + passRound.size(), kBoardTop.size(), kBoardTop) != 0) {
        at = g.screen.find(passRound, at + 1);
    }
    ASSERT_NE(at, std::string::npos) << "black never passed while the computer could move";
    const std::string computersScreen = screenFrom(g.screen, at + passRound.size());
    const std::size_t aiMove = computersScreen.find(kAiPrompt);
    ASSERT_NE(aiMove, std::string::npos);
    EXPECT_EQ(computersScreen.substr(computersScreen.find('\n', aiMove) + 1), kPass);
}

TEST(VsComputer, ComputerPassPrintsNothingAndTheHumanMovesAgain) {
    // Black's typed move is not part of the transcript, so the prompt runs straight into the clear
    // before white's turn; white passes in silence, and the next round clears again and draws.
    const std::string skipped = kYourPrompt + kClear + kClear + kBoardTop;
    const PlayedGame g = playGame(true, games::kComputerPasses);
    EXPECT_TRUE(g.allTyped);
    ASSERT_TRUE(contains(g.screen, skipped)) << "the computer never passed";
    const std::size_t at = g.screen.find(skipped) + kYourPrompt.size() + 2 * kClear.size();
    const std::string next = screenFrom(g.screen, at);
    EXPECT_EQ(std::count(next.begin(), next.end(), '\n'), 21);  // the human's board
    EXPECT_TRUE(endsWith(next, kYourPrompt));
}

TEST(VsComputer, StartScreenShowsTheScoreBeforeThisGame) {
    const PlayedGame g = playGame(true, games::kComputerPasses, -17);
    EXPECT_TRUE(contains(g.screen, gbk("　　　　　　　您的当前分数为: -17\n\n")));
}

TEST(VsComputer, OnlyYOrLowerYAsksForAnotherGame) {
    struct Answer {
        std::string typed;
        bool again;
        std::string left;  // the rest of the answer's line stays in the input
    };
    // readChoice takes one byte after any blanks: from "  y" the y, from "x y" the x, and from the
    // two-byte answer the first byte, with the second left in the input.
    const Answer answers[] = {{"yes\n", true, "es"}, {"Y\n", true, ""},   {"  y\n", true, ""},
                              {"n\n", false, ""},    {"N\n", false, ""},  {"x y\n", false, " y"},
                              {"\xD0\xC7\n", false, "\xC7"}};
    for (const Answer& answer : answers) {
        AiSide ai;
        YourSide you;
        Typist moves(games::kWinByWipeOut);
        Dialogue d({}, [&](const std::string& prompt) {
            return endsWith(prompt, kPlayAgain) ? answer.typed : moves(prompt);
        });
        EXPECT_EQ(playVsComputer(ai, you, d.in, d.out), answer.again) << answer.typed;
        std::string rest;
        std::getline(d.in, rest);
        EXPECT_EQ(rest, answer.left) << answer.typed;
    }
}

}  // namespace
