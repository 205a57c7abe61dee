#include <gtest/gtest.h>

#include <string>

#include "dialogue/screen.h"
#include "encoding/gb_to_utf8.h"
#include "terminal/screen/screen_transcript.h"
#include "tests/support/gbk.h"

namespace {

TEST(ScreenTranscript, KeepsTheScreenSinceItsLastClearTheGamesTextAndTheTypedLines) {
    ScreenTranscript transcript;
    transcript.gameWrote(gbk("菜单\n"));
    EXPECT_FALSE(transcript.sinceClear());
    const std::string clear = CLEAR_SCREEN;
    transcript.gameWrote(gbk("旧的") + clear.substr(0, 4));  // a clear cut between two writes
    transcript.gameWrote(clear.substr(4) + gbk("　●\nYour set: "));
    transcript.lineTyped("3 4\n");
    transcript.gameWrote(gbk("○"));
    EXPECT_TRUE(transcript.sinceClear());
    EXPECT_TRUE(transcript.whole());
    EXPECT_EQ(transcript.render(nullptr), clear + gbk("　●\nYour set: ") + "3 4\n" + gbk("○"));
    GbToUtf8 narrow(AmbiguousWidth::Narrow);
    EXPECT_EQ(transcript.render(&narrow), clear + "　● \nYour set: 3 4\n○ ");
}

TEST(ScreenTranscript, AScreenTooLargeToKeepIsNotDrawnAgainUntilTheNextClear) {
    ScreenTranscript transcript;
    transcript.gameWrote("start\n");
    transcript.lineTyped(std::string(ScreenTranscript::LIMIT, 'x'));
    EXPECT_FALSE(transcript.whole());
    transcript.gameWrote("more");
    EXPECT_FALSE(transcript.whole());
    transcript.gameWrote(std::string(CLEAR_SCREEN) + "board");
    EXPECT_TRUE(transcript.whole());
    EXPECT_EQ(transcript.render(nullptr), std::string(CLEAR_SCREEN) + "board");
}

TEST(ScreenTranscript, CountsTheRowsTheCursorWentDownAsTheTerminalDrewThem) {
    struct Case {
        const char* name;
        std::string shown;
        int start;
        int width;
        int rows;
    } const cases[] = {
        {"one line", "prompt", 0, 80, 0},
        {"line ends", "a\nb\n\nc", 0, 80, 3},
        {"a line that wraps", std::string(25, 'x'), 0, 10, 2},
        {"a line that fills its row exactly stays on it", std::string(10, 'x'), 0, 10, 0},
        {"and goes down with its line end only", std::string(10, 'x') + "\ny", 0, 10, 1},
        {"from a later column", std::string(6, 'x'), 5, 10, 1},
        {"wide characters", "张三李四王五", 0, 10, 1},
        {"a carriage return begins the row again", "xxxxxxxx\rxx", 0, 10, 0},
        {"an unknown width wraps nothing", std::string(300, 'x') + "\nx", 0, 0, 1},
        {"a wide character that does not fit in the last column", "xxxxxxxxx张", 0, 10, 1},
        {"a tab stops at the last column", "xxxxxxxxx\t\ty", 0, 10, 0},
    };
    TerminalColumns columns(Encoding::Utf8, AmbiguousWidth::Narrow);
    for (const Case& c : cases) EXPECT_EQ(rowsDown(c.shown, c.start, c.width, columns), c.rows) << c.name;
}

}  // namespace
