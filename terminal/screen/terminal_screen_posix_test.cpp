#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "dialogue/screen.h"
#include "terminal/screen/terminal_screen_posix.h"
#include "tests/support/gbk.h"
#include "tests/support/pipe_posix.h"
#include "tests/support/pty_posix.h"

namespace {

constexpr Decision kUtf8Narrow{Encoding::Utf8, AmbiguousWidth::Narrow};
constexpr Decision kUtf8Wide{Encoding::Utf8, AmbiguousWidth::Wide};
constexpr Decision kGbkWide{Encoding::Gbk, AmbiguousWidth::Wide};

TEST(TerminalScreen, SpeaksAsDecidedAndKeepsThePromptAsTheTerminalGotIt) {
    Pipe display;
    TerminalScreen screen(display.fds[1], kUtf8Narrow);
    screen.write(gbk("●\n您的选择："));
    EXPECT_EQ(display.readWaiting(), "● \n您的选择：");
    EXPECT_EQ(screen.line(), "您的选择：");
    screen.echo("3\n");
    EXPECT_EQ(screen.line(), "");
    EXPECT_EQ(display.readWaiting(), "") << "held for the game's next output";
    screen.send();
    EXPECT_EQ(display.readWaiting(), "3\n");
}

TEST(TerminalScreen, ALateDecisionDrawsAgainOnlyWhatWouldLookOtherwise) {
    const std::string clear = CLEAR_SCREEN;
    struct Case {
        const char* name;
        Decision from;
        Decision to;
        std::string written;  // by the game, since it began in column 3
        std::string redrawn;  // after the open line "1" is drawn with the answer
    } const cases[] = {
        {"a menu, narrow to wide: the same", kUtf8Narrow, kUtf8Wide, gbk("黑白棋\n您的选择："), ""},
        {"a board, narrow to wide", kUtf8Narrow, kUtf8Wide, "x" + clear + gbk("│●│\n您的选择："),
         " " + clear + "│●│\n您的选择：1"},
        {"a menu in GBK to UTF-8, from where the game began", kGbkWide, kUtf8Narrow, gbk("黑白棋\n您的选择："),
         " \r\x1b[1A\x1b[2C\x1b[J黑白棋\n您的选择：1"},
    };
    for (const Case& c : cases) {
        Pipe display;
        TerminalScreen screen(display.fds[1], c.from);
        screen.keepTranscript();
        screen.startedAt(3);
        screen.write(c.written);
        display.readWaiting();
        EXPECT_EQ(screen.speakAs(c.to, "1", "1"), !c.redrawn.empty()) << c.name;
        EXPECT_EQ(display.readWaiting(), c.redrawn) << c.name;
        EXPECT_EQ(screen.line(), "您的选择：") << c.name;
    }
}

TEST(TerminalScreen, GoesBackUpTheRowsTheLineBeingTypedWrappedOnto) {
    Pty narrow(20);
    TerminalScreen screen(narrow.terminal, kGbkWide);
    screen.keepTranscript();
    screen.startedAt(1);
    screen.write(gbk("菜单\n选择: "));  // GBK's bytes, to a UTF-8 terminal: six columns
    const std::string typed(40, 'x');  // from column 6 to 46: the cursor two rows further on
    ASSERT_TRUE(screen.speakAs(kUtf8Narrow, typed, typed));
    const std::string got = narrow.readUntil(typed);
    EXPECT_NE(got.find(" \r\x1b[3A\x1b[J"), std::string::npos) << got;
}

// A line the game tells on standard error, where that is the same terminal, is spoken as the
// rest and is a row of the screen: a late redraw goes up over it too.
TEST(TerminalScreen, StandardErrorOnTheSameTerminalIsPartOfItsScreen) {
    Pipe display;
    Pipe error;
    TerminalScreen screen(display.fds[1], kGbkWide);
    screen.keepTranscript();
    screen.startedAt(1);
    screen.write(gbk("名字："));
    screen.echo("Bob\n");
    screen.lineTyped("Bob\n");
    screen.writeTo(error.fds[1], gbk("未能存入：原因\n"));
    screen.write(gbk("您的选择："));
    EXPECT_EQ(error.readWaiting(), gbk("未能存入：原因\n"));
    EXPECT_EQ(screen.line(), gbk("您的选择："));
    display.readWaiting();
    ASSERT_TRUE(screen.speakAs(kUtf8Narrow, "", ""));
    EXPECT_EQ(display.readWaiting(), " \r\x1b[2A\x1b[J名字：Bob\n未能存入：原因\n您的选择：");
    screen.writeTo(error.fds[1], gbk("●\n"));
    EXPECT_EQ(error.readWaiting(), "● \n") << "spoken to as the screen is, from then on";
}

// A name typed in Chinese before the answers came stands in the screen as the terminal showed
// it, in its own bytes: drawn again, it comes back as typed, not transcoded a second time.
TEST(TerminalScreen, ALineTypedInChineseIsDrawnAgainAsItWasTyped) {
    Pipe display;
    TerminalScreen screen(display.fds[1], kGbkWide);
    screen.keepTranscript();
    screen.startedAt(1);
    screen.write(gbk("名字："));
    screen.echo("张三\n");  // a UTF-8 terminal, whose player typed UTF-8
    screen.lineTyped("张三\n");
    screen.write(gbk("您的选择："));
    display.readWaiting();
    ASSERT_TRUE(screen.speakAs(kUtf8Narrow, "", ""));
    EXPECT_EQ(display.readWaiting(), " \r\x1b[1A\x1b[J名字：张三\n您的选择：");
}

// The menu's screen drawn again from where the game began, in windows of several widths: the
// title (thirty columns) fills a window of thirty exactly and stays on its row, and wraps in
// one of twenty; the rows up are counted as the terminal drew them (the GBK bytes, before the
// answers came, each a replacement character one column wide).
TEST(TerminalScreen, ALateRedrawGoesUpTheRowsTheTitleTookInANarrowWindow) {
    const std::string menu = "                  " + gbk("黑白棋") + "  v1.1\n\n" +
                             gbk("1.人机对战\n2.玩家对战\n3.排行榜\n4.退出\n\n您的选择：");
    for (const auto& [width, rows] : {std::pair{80, 7}, {30, 7}, {20, 8}}) {
        Pty window(static_cast<unsigned short>(width));
        TerminalScreen screen(window.terminal, kGbkWide);
        screen.keepTranscript();
        screen.startedAt(1);
        screen.write(menu);
        window.readUntil(gbk("您的选择："));
        ASSERT_TRUE(screen.speakAs(kUtf8Narrow, "", ""));
        EXPECT_NE(window.readUntil("\x1b[J").find(" \r\x1b[" + std::to_string(rows) + "A\x1b[J"), std::string::npos)
            << width << " columns";
    }
}

TEST(TerminalScreen, WithoutATranscriptOnlyWhatComesLaterIsSpokenAnew) {
    Pipe display;
    TerminalScreen screen(display.fds[1], kGbkWide);
    screen.write(gbk("●"));
    EXPECT_FALSE(screen.speakAs(kUtf8Narrow, "", ""));
    screen.write(gbk("●"));
    EXPECT_EQ(display.readWaiting(), gbk("●") + "● ");
}

}  // namespace
