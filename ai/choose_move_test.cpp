/*
 * Checks the computer's choice of square at three levels: the complete order against a table,
 * single choices from marks set directly, and one real position reached through a move, a board
 * copy and a scan. The table holds places by square while preferenceOrder() holds squares by
 * place, so the first test reads one through the other.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "ai/choose_move.h"
#include "tests/support/boards.h"

namespace {

// Each square's place in the computer's preference, 1 tried first.
const int kPlaces[8][8] = {
    {11, 53, 1, 12, 13, 2, 54, 3},    {55, 56, 37, 38, 39, 40, 57, 58},
    {4, 41, 14, 15, 16, 17, 42, 5},   {18, 43, 19, 20, 21, 22, 44, 23},
    {24, 45, 25, 26, 27, 28, 46, 29}, {6, 47, 30, 31, 32, 33, 48, 7},
    {59, 60, 49, 50, 51, 52, 61, 62}, {8, 63, 9, 34, 35, 10, 64, 36},
};

// A place matches one cell of the table only, so 64 matches also prove that no square is missing
// or repeated.
TEST(ChooseMove, OrderIsThePreferenceTable) {
    const auto& order = preferenceOrder();
    for (int place = 1; place <= 64; ++place) {
        const Square square = order[place - 1];
        EXPECT_EQ(kPlaces[square.row - 1][square.col - 1], place)
            << "(" << square.row << "," << square.col << ")";
    }
}

struct ChoiceCase {
    std::vector<Square> marked;
    Square expected;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.marked.size() << " marked, plays (" << c.expected.row << "," << c.expected.col << ")";
}

class ChooseMoveFrom : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseMoveFrom, PlaysTheFirstMarkedSquareInPreference) {
    AiSide ai;
    markExactly(ai, GetParam().marked);
    const Square first = chooseMove(ai);
    EXPECT_EQ(first.row, GetParam().expected.row);
    EXPECT_EQ(first.col, GetParam().expected.col);
    EXPECT_EQ(ai.moveRow(), GetParam().expected.row);
    EXPECT_EQ(ai.moveCol(), GetParam().expected.col);
    // chooseMove changes only the recorded move and not the marks, so a second call must find the
    // same square; this also covers the pair -2 and -2.
    const Square again = chooseMove(ai);
    EXPECT_EQ(again.row, first.row);
    EXPECT_EQ(again.col, first.col);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, ChooseMoveFrom,
    ::testing::Values(ChoiceCase{{{1, 1}, {1, 8}}, {1, 8}},  // (1,8) is first pass, (1,1) not
                      ChoiceCase{{{1, 1}}, {1, 1}},
                      ChoiceCase{{{3, 3}, {2, 4}}, {3, 3}},
                      ChoiceCase{{{2, 4}, {2, 2}}, {2, 4}},
                      ChoiceCase{{{2, 1}, {1, 7}}, {1, 7}},
                      ChoiceCase{{{8, 7}, {7, 7}}, {7, 7}},
                      ChoiceCase{{}, {-2, -2}}));

// Black's 3 4 turns 4 4 and leaves white 3 3, 3 5 and 5 3, at places 14, 16 and 25 of the table,
// so 3 3 wins.
TEST(ChooseMove, AnswersTheOpeningThreeFourWithThreeThree) {
    AiSide ai;
    YourSide you;
    ai.reset();
    you.reset();
    std::ostringstream out;
    ASSERT_EQ(you.placeDisc(3, 4, ai, out), PLACE_DONE);
    you.copyBoardTo(ai);
    ai.scanMoves();
    ASSERT_EQ(marksPicture(ai), joined({"........", "........", "..*.*...", "........",
                                        "..*.....", "........", "........", "........"}));
    const Square move = chooseMove(ai);
    EXPECT_EQ(move.row, 3);
    EXPECT_EQ(move.col, 3);
}

}  // namespace
