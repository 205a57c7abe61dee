/*
 * Checks which of a side's cells, marks, disc count and score change, and which stay put, under
 * reset, copying, direct writes and a move. Each test builds its own sides, and where the whole
 * board matters it is compared as a text picture, so a stray change on another square fails too.
 * The two sides meet only through the arguments of placeDisc and copyBoardTo.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "board/sides.h"
#include "tests/support/boards.h"

namespace {

// Row 1 comes first. X is black and O white: black's mark at (3, 4) closes the O at (4, 4) against
// the X at (5, 4).
const Picture kInitial = {"........", "........", "........", "...OX...",
                          "...XO...", "........", "........", "........"};

TEST(SideBoard, NewSideHoldsTheEmptyTextEverywhere) {
    const AiSide ai;
    for (int row = 0; row <= 8; ++row) {
        for (int col = 0; col <= 8; ++col) EXPECT_EQ(ai.cellAt(row, col), "");
    }
}

TEST(SideBoard, YourResetSetsUpThePositionMarksAndCountButKeepsTheScore) {
    YourSide you;
    you.addScore(7);
    // Marks left in two corners show that reset clears old marks as well as setting its four.
    markExactly(you, {{1, 1}, {8, 8}});
    you.reset();
    EXPECT_EQ(cellsPicture(you), joined(kInitial));
    EXPECT_EQ(marksPicture(you), joined({"........", "........", "...*....", "..*.....",
                                         ".....*..", "....*...", "........", "........"}));
    EXPECT_EQ(you.discCount(), 2);
    EXPECT_EQ(you.score(), 7);
}

TEST(SideBoard, AiResetSetsMarksAndCountButLeavesItsCellsAlone) {
    AiSide ai;
    ai.reset();
    std::string neverSet;
    for (int row = 1; row <= 8; ++row) neverSet += "????????\n";
    // The cells still read as never set, shown as ?, because this reset writes marks and count
    // alone.
    EXPECT_EQ(cellsPicture(ai), neverSet);
    const std::string initialMarks = joined({"........", "........", "....*...", ".....*..",
                                             "..*.....", "...*....", "........", "........"});
    EXPECT_EQ(marksPicture(ai), initialMarks);
    EXPECT_EQ(ai.discCount(), 2);
    // Over marks and cells from an earlier game.
    markExactly(ai, {{1, 1}, {8, 8}});
    const std::string cells = cellsPicture(ai);
    ai.reset();
    EXPECT_EQ(marksPicture(ai), initialMarks);
    EXPECT_EQ(cellsPicture(ai), cells);
}

TEST(SideBoard, NothingOffTheBoardIsHeldOrMarked) {
    YourSide you;
    you.reset();
    // Running from -1 to 9 covers the frame, its corners and the negative coordinates beside it.
    for (int i = -1; i <= 9; ++i) {
        for (const Square square : {Square{0, i}, Square{i, 0}, Square{9, i}, Square{i, 9}}) {
            EXPECT_EQ(you.cellAt(square.row, square.col), "");
            EXPECT_FALSE(you.marked(square.row, square.col));
        }
    }
}

TEST(SideBoard, CopyMovesOnlyTheCells) {
    YourSide you;
    AiSide ai;
    you.reset();
    ai.reset();
    std::ostringstream out;
    ASSERT_EQ(you.placeDisc(3, 4, ai, out), PLACE_DONE);
    const std::string aiMarks = marksPicture(ai);
    const std::string yourMarks = marksPicture(you);

    you.copyBoardTo(ai);

    EXPECT_EQ(cellsPicture(ai), cellsPicture(you));
    EXPECT_EQ(marksPicture(ai), aiMarks);
    EXPECT_EQ(marksPicture(you), yourMarks);
    // Black's two discs gain the one placed and the one turned at (4, 4), making 4; white drops
    // from 2 to 1.
    EXPECT_EQ(you.discCount(), 4);
    EXPECT_EQ(ai.discCount(), 1);
    EXPECT_EQ(ai.cellAt(0, 0), "");
}

TEST(SideBoard, CellsHoldOnlyTheFourTextsAndNothingOffTheBoard) {
    YourSide you;
    you.reset();
    you.setCell(1, 1, DISC_WHITE);
    EXPECT_EQ(you.cellAt(1, 1), DISC_WHITE);
    you.setCell(1, 1, "\xA1\xF5");  // some other text: no square can hold it
    EXPECT_EQ(you.cellAt(1, 1), "");
    you.setCell(0, 3, DISC_BLACK);
    you.setCell(3, 9, DISC_BLACK);
    EXPECT_EQ(you.cellAt(0, 3), "");
    EXPECT_EQ(you.cellAt(3, 9), "");
    you.scanMoves();  // a disc written off the board would be seen by the walks
    EXPECT_EQ(marksPicture(you), joined({"........", "........", "...*....", "..*.....",
                                         ".....*..", "....*...", "........", "........"}));
}

TEST(SideBoard, ScoreHasNoBound) {
    YourSide you;
    // Going below zero first matters: a score held at 0 would end at 5 here, not 0.
    you.addScore(-5);
    EXPECT_EQ(you.score(), -5);
    you.addScore(5);
    EXPECT_EQ(you.score(), 0);
}

}  // namespace
