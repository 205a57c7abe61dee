#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <string>

#include "dialogue/screen.h"
#include "terminal/screen/terminal_screen_posix.h"
#include "tests/support/gbk.h"
#include "tests/support/pipe_posix.h"
#include "tests/support/pty_posix.h"

namespace {

constexpr Decision kUtf8Narrow{Encoding::Utf8, AmbiguousWidth::Narrow};
constexpr Decision kUtf8Wide{Encoding::Utf8, AmbiguousWidth::Wide};
constexpr Decision kGbkWide{Encoding::Gbk, AmbiguousWidth::Wide};
const std::string kClear = "\x1b[H\x1b[2J";  // the scroll-back left alone
// A screen drawn again: a blank that ends whatever character the terminal was in, then cleared.
const std::string kAgain = " " + kClear;

TEST(TerminalScreen, SpeaksAsDecidedAndKeepsThePromptAsTheTerminalGotIt) {
    Pipe display;
    TerminalScreen screen(display.fds[1], kUtf8Narrow);
    screen.write(gbk("│●│\n您的选择："));
    EXPECT_EQ(display.readWaiting(), "│ ● │\n您的选择：");
    EXPECT_EQ(screen.line(), "您的选择：");
    screen.echo("3\n");
    EXPECT_EQ(screen.line(), "");
    EXPECT_EQ(display.readWaiting(), "") << "held for the game's next output";
    screen.send();
    EXPECT_EQ(display.readWaiting(), "3\n");
}

// The game's clear erases a terminal's screen and never its scroll-back, the player's own;
// anywhere else the bytes go as the game wrote them.
TEST(TerminalScreen, AClearLeavesATerminalsScrollBackAlone) {
    const std::string written = "menu\n" + std::string(CLEAR_SCREEN) + "board";
    Pipe file;
    TerminalScreen notATerminal(file.fds[1], kGbkWide);
    notATerminal.write(written);
    EXPECT_EQ(file.readWaiting(), written);
    Pipe display;
    TerminalScreen screen(display.fds[1], kGbkWide);
    screen.toATerminal();
    screen.write(written.substr(0, 8));  // a clear cut between two writes
    screen.write(written.substr(8));
    EXPECT_EQ(display.readWaiting(), "menu\n" + kClear + "board");
}

// A decision that changes how the screen on display would look has it drawn again whole: cleared,
// and all since the clear as it looks now, the prompt last.
TEST(TerminalScreen, ALateDecisionDrawsAgainOnlyWhatWouldLookOtherwise) {
    const std::string clear = CLEAR_SCREEN;
    struct Case {
        const char* name;
        Decision from;
        Decision to;
        std::string written;  // by the game
        std::string redrawn;  // "" where nothing would look otherwise
    } const cases[] = {
        {"a menu, narrow to wide: the same", kUtf8Narrow, kUtf8Wide, gbk("黑白棋\n您的选择："), ""},
        {"a board, narrow to wide", kUtf8Narrow, kUtf8Wide, "x" + clear + gbk("│●│\n您的选择："),
         kAgain + "│●│\n您的选择："},
        {"a menu in GBK to UTF-8", kGbkWide, kUtf8Narrow, gbk("黑白棋\n您的选择："), kAgain + "黑白棋\n您的选择："},
    };
    for (const Case& c : cases) {
        Pipe display;
        TerminalScreen screen(display.fds[1], c.from);
        screen.fullScreen();
        screen.write(c.written);
        display.readWaiting();
        const bool otherwise = screen.speakAs(c.to);
        EXPECT_EQ(otherwise, !c.redrawn.empty()) << c.name;
        if (otherwise) {
            screen.redraw();
            screen.send();
        }
        EXPECT_EQ(display.readWaiting(), c.redrawn) << c.name;
        EXPECT_EQ(screen.line(), "您的选择：") << c.name;
    }
}

// A line the game tells on standard error, where that is the same terminal, is spoken as the
// rest and is a row of the screen: drawn again with it. A name typed in Chinese before the
// answers came stands in the screen as the terminal showed it, in its own bytes: drawn again,
// it comes back as typed, not transcoded a second time.
TEST(TerminalScreen, DrawnAgainWithStandardErrorsLinesAndTheLinesAsTyped) {
    Pipe display;
    Pipe error;
    TerminalScreen screen(display.fds[1], kGbkWide);
    screen.fullScreen();
    screen.write(gbk("名字："));
    screen.echo("张三\n");  // a UTF-8 terminal, whose player typed UTF-8
    screen.lineTyped("张三\n");
    screen.writeTo(error.fds[1], gbk("未能存入：原因\n"));
    screen.write(gbk("您的选择："));
    EXPECT_EQ(error.readWaiting(), gbk("未能存入：原因\n"));
    EXPECT_EQ(screen.line(), gbk("您的选择："));
    display.readWaiting();
    ASSERT_TRUE(screen.speakAs(kUtf8Narrow));
    screen.redraw();
    screen.send();
    EXPECT_EQ(display.readWaiting(), kAgain + "名字：张三\n未能存入：原因\n您的选择：");
    screen.writeTo(error.fds[1], gbk("│●\n"));
    EXPECT_EQ(error.readWaiting(), "│●\n") << "spoken to as the screen is, from then on";
}

// In a window narrower than the board, the player is told how wide it must be, and the rest of
// the screen stands as it is; the board comes back whole once the window is wide enough. A
// screen without a board is drawn as it is at any width.
TEST(TerminalScreen, TheWindowDecidesHowTheBoardIsDrawn) {
    const std::string board = gbk("　┌─┬─┐\n　│●│○│      Your (●): 2\n　└─┴─┘\n");
    Pty window(20);
    TerminalScreen screen(window.terminal, kUtf8Narrow);
    screen.fullScreen();
    screen.write(gbk("黑白棋 v1.1 黑白棋 v1.1\n您的选择："));
    EXPECT_NE(window.readUntil("选择：").find("黑白棋 v1.1 黑白棋 v1.1"), std::string::npos) << "a menu at any width";
    screen.write(std::string(CLEAR_SCREEN) + board + gbk("Your set: "));
    const std::string told = window.readUntil("set: ");
    EXPECT_NE(told.find(kAgain + "棋盘需要 28 列宽，窗口只有 20 列：请把窗口拉宽。\r\nYour set: "), std::string::npos) << told;
    EXPECT_EQ(told.find("│"), std::string::npos) << told;
    EXPECT_EQ(screen.line(), "Your set: ");
    winsize wider{};
    wider.ws_row = 24;
    wider.ws_col = 28;
    ASSERT_EQ(ioctl(window.terminal, TIOCSWINSZ, &wider), 0);
    screen.redraw();
    screen.send();
    const std::string whole = window.readUntil("set: ");
    EXPECT_NE(whole.find(kAgain + "　┌───┬───┐\r\n　│ ● │ ○ │      Your (●): 2\r\n　└───┴───┘\r\nYour set: "),
              std::string::npos)
        << whole;
}

TEST(TerminalScreen, WithoutAFullScreenOnlyWhatComesLaterIsSpokenAnew) {
    Pipe display;
    TerminalScreen screen(display.fds[1], kGbkWide);
    screen.write(gbk("│●"));
    EXPECT_FALSE(screen.speakAs(kUtf8Narrow));
    screen.write(gbk("│●"));
    EXPECT_EQ(display.readWaiting(), gbk("│●") + "│●");
}

}  // namespace
