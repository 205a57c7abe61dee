/*
 * Compares whole screens, byte for byte, with a picture of the opening position. The picture is
 * kept readable in the source and turned into GBK by gbk() when a test needs it. Tests of other
 * positions patch that expected text at the few places that should differ, so a stray change
 * elsewhere on the screen also fails.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "display/show_board.h"
#include "tests/support/boards.h"
#include "tests/support/gbk.h"

namespace {

const char* const kInitialScreen[] = {
    "　　　　┌─┬─┬─┬─┬─┬─┬─┬─┬─┬─┐",
    "　　　　│□│⒈│⒉│⒊│⒋│⒌│⒍│⒎│⒏│□│",
    "　　　　├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┤",
    "　　　　│⒈│　│　│　│　│　│　│　│　│⒈│",
    "　　　　├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┤",
    "　　　　│⒉│　│　│　│　│　│　│　│　│⒉│",
    "　　　　├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┤",
    "　　　　│⒊│　│　│　│　│　│　│　│　│⒊│",
    "　　　　├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┤",
    "　　　　│⒋│　│　│　│○│●│　│　│　│⒋│      Your (●): 2",
    "　　　　├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┤",
    "　　　　│⒌│　│　│　│●│○│　│　│　│⒌│      AI (○): 2",
    "　　　　├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┤",
    "　　　　│⒍│　│　│　│　│　│　│　│　│⒍│",
    "　　　　├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┤",
    "　　　　│⒎│　│　│　│　│　│　│　│　│⒎│",
    "　　　　├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┤",
    "　　　　│⒏│　│　│　│　│　│　│　│　│⒏│",
    "　　　　├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┤",
    "　　　　│□│⒈│⒉│⒊│⒋│⒌│⒍│⒎│⒏│□│",
    "　　　　└─┴─┴─┴─┴─┴─┴─┴─┴─┴─┘",
};

// Taking a reference to an array of exactly 21 lines makes a picture with a missing or extra line
// fail to compile.
std::string screenOf(const char* const (&lines)[21]) {
    std::string screen;
    for (const char* line : lines) screen += gbk(line) + "\n";
    return screen;
}

TEST(ShowBoard, DrawsTheInitialPositionWithBothCounts) {
    YourSide you;
    AiSide ai;
    ai.reset();
    you.reset();
    std::ostringstream out;
    showBoard(BoardCopy::You, you, ai, out);
    EXPECT_EQ(out.str(), screenOf(kInitialScreen));
}

TEST(ShowBoard, DrawsTheCopyItIsCalledOnWithTheCountsOfBothSides) {
    YourSide you;
    AiSide ai;
    you.reset();
    ai.reset();
    // Only two opposite corners differ from the opening, ● at row 1, column 1 and ○ at row 8,
    // column 8, so swapped or mirrored coordinates would show. The picture leaves the counts at 2.
    drawPicture(ai, {"X.......", "........", "........", "...OX...", "...XO...", "........",
                     "........", ".......O"});
    std::ostringstream fromAi;
    showBoard(BoardCopy::Ai, you, ai, fromAi);
    std::ostringstream fromYou;
    showBoard(BoardCopy::You, you, ai, fromYou);

    std::string expected = screenOf(kInitialScreen);
    // Replaces the first match only, so each pattern has to fit a single place.
    const auto replaceOnce = [&](const std::string& from, const std::string& to) {
        expected.replace(expected.find(from), from.size(), to);
    };
    replaceOnce(gbk("│⒈│　│"), gbk("│⒈│●│"));
    // The line break in the pattern ties it to the right-hand label of row 8; the column-number
    // lines also contain ⒏, but not at their end.
    replaceOnce(gbk("　│⒏│\n"), gbk("○│⒏│\n"));
    EXPECT_EQ(fromAi.str(), expected);
    EXPECT_EQ(fromYou.str(), screenOf(kInitialScreen));
}

TEST(ShowBoard, CountsOfAnyWidthOnlyLengthenTheirLine) {
    YourSide you;
    AiSide ai;
    you.reset();
    ai.reset();
    std::ostringstream out;
    // Counts follow placements only, so push them down: to 0, and to three characters.
    for (int i = 0; i < 2; ++i) loseDisc(you);
    for (int i = 0; i < 98; ++i) loseDisc(ai);
    showBoard(BoardCopy::You, you, ai, out);
    std::string expected = screenOf(kInitialScreen);
    // The replaced length counts GBK bytes: 6 for "Your (", 2 for the disc and 4 for "): 2". The
    // AI line starts with 4 instead of 6.
    expected.replace(expected.find("Your (" + gbk("●") + "): 2"), 6 + 2 + 4, "Your (" + gbk("●") + "): 0");
    expected.replace(expected.find("AI (" + gbk("○") + "): 2"), 4 + 2 + 4, "AI (" + gbk("○") + "): -96");
    EXPECT_EQ(out.str(), expected);
}

}  // namespace
