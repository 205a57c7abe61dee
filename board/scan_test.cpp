#include <gtest/gtest.h>

#include "board/sides.h"
#include "tests/support/boards.h"

namespace {

struct ScanCase {
    const char* name;
    Picture board;
    Picture yourMarks;  // black to move
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class ScanMoves : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanMoves, MarksExactlyTheSquaresThatCloseARun) {
    YourSide you;
    drawPicture(you, GetParam().board);
    setAllMarks(you, 1);  // stale marks, occupied squares included, must all go
    you.scanMoves();
    EXPECT_EQ(marksPicture(you), joined(GetParam().yourMarks));
}

const ScanCase kScanCases[] = {
    {"InitialPosition",
     {"........", "........", "........", "...OX...", "...XO...", "........", "........", "........"},
     {"........", "........", "...*....", "..*.....", ".....*..", "....*...", "........", "........"}},
    {"OwnDiscInColumn8LooksLeftOnly",
     {"........", "........", "........", "......OX", "........", "........", "........", "........"},
     {"........", "........", "........", ".....*..", "........", "........", "........", "........"}},
    {"TwoOpponentsThenEmptyIsAMove",
     {"XOO.....", "........", "........", "........", "........", "........", "........", "........"},
     {"...*....", "........", "........", "........", "........", "........", "........", "........"}},
    {"EmptyNeighbourIsNoMove",
     {"X.......", "........", "........", "........", "........", "........", "........", "........"},
     {"........", "........", "........", "........", "........", "........", "........", "........"}},
    {"OwnOpponentOwnMarksNothing",
     {"XOX.....", "........", "........", "........", "........", "........", "........", "........"},
     {"........", "........", "........", "........", "........", "........", "........", "........"}},
    {"RunToTheEdgeMarksNothing",
     {".....XOO", "........", "........", "........", "........", "........", "........", "........"},
     {"........", "........", "........", "........", "........", "........", "........", "........"}},
    {"DiagonalsIntoTheCorners",
     {"........", ".O....O.", "..X..X..", "........", "........", "..X..X..", ".O....O.", "........"},
     {"*......*", "........", "........", "........", "........", "........", "........", "*......*"}},
    {"NoOwnDiscMarksNothing",
     {"OOOOOOOO", "O......O", "O......O", "O......O", "O......O", "O......O", "O......O", "OOOOOOOO"},
     {"........", "........", "........", "........", "........", "........", "........", "........"}},
};

INSTANTIATE_TEST_SUITE_P(Boards, ScanMoves, ::testing::ValuesIn(kScanCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScanMovesMirror, WhiteMarksItsOwnMovesOnTheSameCells) {
    AiSide ai;
    drawPicture(ai, {"........", "........", "........", "...OX...", "...XO...", "........",
                     "........", "........"});
    ai.scanMoves();
    EXPECT_EQ(marksPicture(ai), joined({"........", "........", "....*...", ".....*..",
                                        "..*.....", "...*....", "........", "........"}));
}

struct TurnCase {
    const char* name;
    Picture board;
    bool anyMark;
    int expected;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class TurnState : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnState, ReportsTheCode) {
    YourSide you;
    drawPicture(you, GetParam().board);
    setAllMarks(you, 0);
    if (GetParam().anyMark) you.marks[8][8] = 1;
    EXPECT_EQ(you.turnState(), GetParam().expected);
}

const Picture kBothColours = {"........", "........", "........", "...OX...",
                              "...XO...", "........", "........", "........"};
const Picture kOnlyBlack = {"........", "........", "........", "...XX...",
                            "...XX...", "........", "........", "........"};
const Picture kOnlyWhite = {"........", "........", "........", "...OO...",
                            "...OO...", "........", "........", "........"};
const Picture kNeverSet = {"????????", "????????", "????????", "????????",
                           "????????", "????????", "????????", "????????"};

const TurnCase kTurnCases[] = {
    {"CanMove", kBothColours, true, TURN_CAN_MOVE},
    {"MustPass", kBothColours, false, TURN_MUST_PASS},
    // The last white disc has just been turned; the mover's marks are still the old ones.
    {"WipedBeatsStaleMarks", kOnlyBlack, true, TURN_OPPONENT_WIPED},
    {"WipedWithoutMarks", kOnlyBlack, false, TURN_OPPONENT_WIPED},
    {"NoOwnDisc", kOnlyWhite, true, TURN_NO_OWN_DISC},
    {"NoOwnDiscNoMark", kOnlyWhite, false, TURN_MUST_PASS},
    {"NeverSetCellsHoldNoDisc", kNeverSet, false, TURN_OPPONENT_WIPED},
};

INSTANTIATE_TEST_SUITE_P(Boards, TurnState, ::testing::ValuesIn(kTurnCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
