/*
 * Checks what placing a disc does to the mover's cells, the marks and both disc counts. Game
 * resets both sides to the opening with two discs each; a test may then redraw cells or marks by
 * hand, which leaves the counts at 2, so expected counts start from 2 whatever the picture shows.
 * placeDisc() goes by the mark, turns runs in the mover's own copy and lowers the opponent's count
 * without touching its cells.
 */
#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "board/sides.h"
#include "tests/support/boards.h"

namespace {

const char kYourError[] = "\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1" "Your set is error...\n";
// The literal is split because a hex escape takes in every hex digit after it: unsplit, the A of
// AI would become part of the last escape.
const char kAiError[] = "\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1" "AI set is error...\n";

struct Game {
    AiSide ai;
    YourSide you;
    std::ostringstream out;
    Game() {
        ai.reset();
        you.reset();
    }
};

TEST(PlaceDisc, FirstMoveTurnsOneDiscAndLeavesTheOpponentsCellsAndAllMarks) {
    Game g;
    g.ai.setCell(4, 4, DISC_BLACK);  // white's copy is stale until the hand-over
    const std::string marksBefore = marksPicture(g.you);

    EXPECT_EQ(g.you.placeDisc(3, 4, g.ai, g.out), PLACE_DONE);

    // (3,4) looks down over white (4,4) to black (5,4), so one disc turns: black goes to 2 + 1 + 1
    // = 4 and white to 2 - 1 = 1.
    EXPECT_EQ(cellsPicture(g.you), joined({"........", "........", "...X....", "...XX...",
                                           "...XO...", "........", "........", "........"}));
    EXPECT_EQ(g.you.discCount(), 4);
    EXPECT_EQ(g.ai.discCount(), 1);
    EXPECT_EQ(g.ai.cellAt(4, 4), DISC_BLACK);
    EXPECT_EQ(marksPicture(g.you), marksBefore);  // stale until the next scan
    EXPECT_EQ(g.out.str(), "");
}

struct Rejection {
    int row;
    int col;
};

void PrintTo(const Rejection& r, std::ostream* os) { *os << "(" << r.row << "," << r.col << ")"; }

class PlaceDiscRejects : public ::testing::TestWithParam<Rejection> {};

TEST_P(PlaceDiscRejects, PrintsTheMessageAndChangesNothing) {
    Game g;
    const std::string cells = cellsPicture(g.you);
    const std::string marks = marksPicture(g.you);
    EXPECT_EQ(g.you.placeDisc(GetParam().row, GetParam().col, g.ai, g.out), PLACE_REJECTED);
    EXPECT_EQ(g.out.str(), kYourError);
    EXPECT_EQ(cellsPicture(g.you), cells);
    EXPECT_EQ(marksPicture(g.you), marks);
    EXPECT_EQ(g.you.discCount(), 2);
    EXPECT_EQ(g.ai.discCount(), 2);
}

// (3,3) is empty but unmarked, (4,4) is occupied. The range test has to come before any index sum:
// in a 10-wide block (-1,100) would give -10 + 100 = 90, which looks like a valid index, and
// INT_MAX * 10 would overflow.
INSTANTIATE_TEST_SUITE_P(OffBoardOrUnmarked, PlaceDiscRejects,
                         ::testing::Values(Rejection{0, 0}, Rejection{9, 9}, Rejection{0, 4},
                                           Rejection{4, 9}, Rejection{-1, 100},
                                           Rejection{INT_MAX, 1}, Rejection{1, INT_MIN},
                                           Rejection{-2, -2}, Rejection{3, 3},
                                           Rejection{4, 4}));

TEST(PlaceDisc, WhiteRejectsWithItsOwnMessage) {
    Game g;
    EXPECT_EQ(g.ai.placeDisc(-2, -2, g.you, g.out), PLACE_REJECTED);
    EXPECT_EQ(g.out.str(), kAiError);
}

TEST(PlaceDisc, TheMarkAloneDecides) {
    Game g;
    markExactly(g.you, {{1, 1}});
    drawPicture(g.you, {"........", "........", "........", "...OX...", "...XO...", "........",
                        "........", "........"});
    EXPECT_EQ(g.you.placeDisc(3, 4, g.ai, g.out), PLACE_REJECTED);  // legal, but not marked
    EXPECT_EQ(g.you.placeDisc(1, 1, g.ai, g.out), PLACE_DONE);  // marked, captures nothing
    EXPECT_EQ(g.you.cellAt(1, 1), DISC_BLACK);
    // 2 + 1 for the placed disc; the rejected try before it added nothing.
    EXPECT_EQ(g.you.discCount(), 3);
    EXPECT_EQ(g.ai.discCount(), 2);
}

TEST(PlaceDisc, ClosesRunsInSeveralRaysAndKeepsTheCountsInStep) {
    Game g;
    // At (2,2): three white discs down to a black one (ray 2) and one on the diagonal (ray 8);
    // the run to the right ends at the edge, the one to the left at an empty square.
    markExactly(g.you, {{2, 2}});
    drawPicture(g.you, {"........", "..OOOOOO", ".OO.....", ".O.X....", ".O......", ".X......",
                        "........", "........"});
    EXPECT_EQ(g.you.placeDisc(2, 2, g.ai, g.out), PLACE_DONE);
    EXPECT_EQ(cellsPicture(g.you), joined({"........", ".XOOOOOO", ".XX.....", ".X.X....",
                                           ".X......", ".X......", "........", "........"}));
    EXPECT_EQ(g.you.discCount(), 2 + 5);
    // Three discs turn downwards and one on the diagonal, so the result is -2: the count is kept
    // in steps, not recounted from the cells, and may fall below zero here.
    EXPECT_EQ(g.ai.discCount(), 2 - 4);
}

TEST(PlaceDisc, StaleMarkOnAnOccupiedSquareKeepsTheDiscAndStillTurnsItsRuns) {
    Game g;
    // (8,8) already holds white. Ray 3 is closed by the white corner (8,1); ray 5 runs over
    // (7,7) into an empty square and stays open.
    markExactly(g.ai, {{8, 8}});
    drawPicture(g.ai, {"........", "........", "........", "........", "........", "........",
                       "......X.", "OXXXXXXO"});
    EXPECT_EQ(g.ai.placeDisc(8, 8, g.you, g.out), PLACE_DONE);
    EXPECT_EQ(cellsPicture(g.ai), joined({"........", "........", "........", "........",
                                          "........", "........", "......X.", "OOOOOOOO"}));
    // Six turned discs and no seventh for (8,8), which was white already and is not counted again.
    EXPECT_EQ(g.ai.discCount(), 2 + 6);
    EXPECT_EQ(g.you.discCount(), 2 - 6);
}

TEST(PlaceDisc, AdjacentOwnDiscClosesTheRayWithNothingToTurn) {
    Game g;
    markExactly(g.you, {{4, 4}});
    drawPicture(g.you, {"........", "........", "........", "....X...", "........", "........",
                        "........", "........"});
    // The neighbour (4,5) is already black, so the run ends on its first square and the turning
    // loop has no step to make.
    EXPECT_EQ(g.you.placeDisc(4, 4, g.ai, g.out), PLACE_DONE);
    EXPECT_EQ(g.you.discCount(), 3);
    EXPECT_EQ(g.ai.discCount(), 2);
}

}  // namespace
