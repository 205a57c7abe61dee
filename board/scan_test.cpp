/*
 * Checks the two questions a side answers from its own board copy: which squares it may play, and
 * what state its turn is in. Both suites draw a board from text pictures, set marks by hand and
 * compare the outcome with a table row. scanMoves() rebuilds the marks from the cells, whereas
 * turnState() reads cells and marks as they stand, so its cases can pair a board with marks that
 * do not belong to it.
 */
#include <gtest/gtest.h>

#include "board/sides.h"
#include "tests/support/boards.h"

namespace {

struct ScanCase {
    const char* name;
    // One character per square, row 1 first: X is black, O white, a dot empty and ? never set. In
    // a picture of marks, * is a marked square.
    Picture board;
    Picture yourMarks;  // black to move
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class ScanMoves : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanMoves, MarksExactlyTheSquaresThatCloseARun) {
    YourSide you;
    markExactly(you, {{1, 1}, {4, 4}, {8, 8}});  // stale marks, on occupied squares too, must all go
    drawPicture(you, GetParam().board);
    // Clearing comes before the walk over the discs, so the three marks set above must vanish even
    // on the board where black has no disc to start from.
    you.scanMoves();
    EXPECT_EQ(marksPicture(you), joined(GetParam().yourMarks))
        << "the squares the player may play, and the computer chooses from, would differ";
}

// A mark needs at least one opponent disc and then an empty square. In XOO..... the run from (1,1)
// passes columns 2 and 3 and marks (1,4). X....... ends on the first step with no disc passed,
// XOX..... ends on an own disc, and .....XOO ends on the frame, which is not an empty square. The
// frame also stops a disc in column 8 from reaching into the next row. The disc at (8,8) is the
// last square of the walk, so a loop one square short would miss both of its moves.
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
    {"OwnOnlyDiscInTheLastSquare",
     {"........", "........", "........", "........", "........", "........", "......O.", "......OX"},
     {"........", "........", "........", "........", "........", ".....*..", "........", ".....*.."}},
    {"NoOwnDiscMarksNothing",
     {"OOOOOOOO", "O......O", "O......O", "O......O", "O......O", "O......O", "O......O", "OOOOOOOO"},
     {"........", "........", "........", "........", "........", "........", "........", "........"}},
};

// The names become part of the test names, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Boards, ScanMoves, ::testing::ValuesIn(kScanCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Same cells as InitialPosition with the colours' roles swapped: white (4,4) runs over black (4,5)
// to the empty (4,6). The four marks are black's mirrored left to right.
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
    // True sets a single mark at (8,8) whatever the board shows, since turnState() asks only
    // whether a mark exists, not where.
    bool anyMark;
    int expected;
    const char* seen = "";  // what the player would see if the code were otherwise
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class TurnState : public ::testing::TestWithParam<TurnCase> {};

// The checks have a fixed order: no opponent disc first, then no mark, then no own disc. That is
// why kOnlyWhite gives TURN_NO_OWN_DISC with a mark but TURN_MUST_PASS without one, and why
// kOnlyBlack gives TURN_OPPONENT_WIPED either way.
TEST_P(TurnState, ReportsTheCode) {
    YourSide you;
    // Marks from another board, as a side's own marks are after its move.
    markExactly(you, GetParam().anyMark ? std::vector<Square>{{8, 8}} : std::vector<Square>{});
    drawPicture(you, GetParam().board);
    EXPECT_EQ(you.turnState(), GetParam().expected) << GetParam().seen;
}

const Picture kBothColours = {"........", "........", "........", "...OX...",
                              "...XO...", "........", "........", "........"};
const Picture kOnlyBlack = {"........", "........", "........", "...XX...",
                            "...XX...", "........", "........", "........"};
const Picture kOnlyWhite = {"........", "........", "........", "...OO...",
                            "...OO...", "........", "........", "........"};
// The only white (the opponent's) disc, or the only black (own) one, in the last square.
const Picture kWhiteInTheLastSquare = {"........", "........", "........", "...XX...",
                                       "...XX...", "........", "........", ".......O"};
// White is found at (4,4), but the search must go on to the very last square before it may say
// that black has no disc.
const Picture kBlackInTheLastSquare = {"........", "........", "........", "...OO...",
                                       "...OO...", "........", "........", ".......X"};
// Never-set cells match neither colour, so the opponent counts as wiped out before the missing
// marks are looked at.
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
    {"AnOpponentsDiscInTheLastSquareCounts", kWhiteInTheLastSquare, true, TURN_CAN_MOVE,
     "the game would end as a wipe-out (\"恭喜你！您赢了！\", +5) with a white disc still at (8,8)"},
    {"AnOwnDiscInTheLastSquareCounts", kBlackInTheLastSquare, true, TURN_CAN_MOVE,
     "black would be taken to have no disc left while its only one stands at (8,8)"},
};

INSTANTIATE_TEST_SUITE_P(Boards, TurnState, ::testing::ValuesIn(kTurnCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
