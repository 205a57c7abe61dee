#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <memory>
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "dialogue/screen.h"
#include "terminal/screen/screen_posix.h"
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

std::shared_ptr<Screen> screenOn(int fd, const Decision& decision, Screen::Kind kind) {
    return std::make_shared<Screen>(fd, std::make_shared<Speech>(decision), kind);
}

// A line the player finished, as a line editor lends it to the screen: its last drawing, and how
// it then stands.
class FinishedLine : public OpenLine {
public:
    FinishedLine(std::string drawing, std::string row) : drawing_(std::move(drawing)), row_(std::move(row)) {}
    std::string drawAfter(std::string_view, int, bool fresh) override { return fresh ? "" : drawing_; }
    std::string finishedRow() const override { return row_; }

private:
    std::string drawing_;
    std::string row_;
};

TEST(Screen, SpeaksAsDecidedAndKeepsThePromptAsTheTerminalGotIt) {
    Pipe display;
    const auto screen = screenOn(display.fds[1], kUtf8Narrow, Screen::Kind::Terminal);
    screen->write(gbk("│●│\n您的选择："));
    EXPECT_EQ(display.readWaiting(), "│ ● │\n您的选择：");
    EXPECT_EQ(screen->prompt(), "您的选择：");
    screen->echo("\x1b" "7\x1b[6n");
    EXPECT_EQ(display.readWaiting(), "") << "held for the game's next output";
    EXPECT_EQ(screen->prompt(), "您的选择：") << "the terminal's own bytes are no text of the screen";
    screen->send();
    EXPECT_EQ(display.readWaiting(), "\x1b" "7\x1b[6n");
}

// The game's clear erases a terminal's screen and never its scroll-back, the player's own;
// anywhere else the bytes go as the game wrote them.
TEST(Screen, AClearLeavesATerminalsScrollBackAlone) {
    const std::string written = "menu\n" + std::string(CLEAR_SCREEN) + "board";
    Pipe file;
    screenOn(file.fds[1], kGbkWide, Screen::Kind::NotATerminal)->write(written);
    EXPECT_EQ(file.readWaiting(), written);
    Pipe display;
    const auto screen = screenOn(display.fds[1], kGbkWide, Screen::Kind::Terminal);
    screen->write(written.substr(0, 8));  // a clear cut between two writes
    screen->write(written.substr(8));
    EXPECT_EQ(display.readWaiting(), "menu\n" + kClear + "board");
}

// One render draws the screen's text for a write and for a screen drawn again alike: drawn
// again, a screen shows exactly what its writes showed since its clear, however they were cut
// (in the middle of a character, of the clear, between the board's lines), in every way of
// speaking. (A line of the board is padded as a whole where it is written whole, as the game
// writes it: cut in two, its first piece goes out as it is.)
TEST(Screen, DrawnAgainItShowsWhatItsWritesShowed) {
    const std::string before = "x" + std::string(CLEAR_SCREEN);
    const std::string board = gbk("　┌─┬─┐\n　│●│○│      Your (●): 2\n　└─┴─┘\n");
    const std::string written = before + board + gbk("黑白棋 é ●\n您的选择：");
    std::vector<std::size_t> cuts;
    for (std::size_t cut = 1; cut < written.size(); ++cut) {
        const bool inTheBoard = cut > before.size() && cut < before.size() + board.size();
        if (!inTheBoard || written[cut - 1] == '\n') cuts.push_back(cut);
    }
    for (const Decision decision :
         {kUtf8Narrow, kUtf8Wide, kGbkWide, Decision{Encoding::Gbk, AmbiguousWidth::Narrow}}) {
        for (const std::size_t cut : cuts) {
            Pipe display;
            const auto screen = screenOn(display.fds[1], decision, Screen::Kind::FullScreen);
            screen->write(written.substr(0, cut));
            screen->write(written.substr(cut));
            const std::string shown = display.readWaiting();
            const std::string sinceTheClear = shown.substr(shown.rfind(kClear) + kClear.size());
            screen->redraw();
            screen->send();
            EXPECT_EQ(display.readWaiting(), kAgain + sinceTheClear) << "cut at " << cut;
            EXPECT_EQ(screen->prompt(), shown.substr(shown.rfind('\n') + 1)) << "cut at " << cut;
        }
    }
}

// A decision that changes how the screen on display would look has it drawn again whole: cleared,
// and all since the clear as it looks now, the prompt last.
TEST(Screen, ALateDecisionDrawsAgainOnlyWhatWouldLookOtherwise) {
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
        const auto screen = screenOn(display.fds[1], c.from, Screen::Kind::FullScreen);
        screen->write(c.written);
        display.readWaiting();
        ASSERT_TRUE(screen->speech().change(c.to));
        screen->spokeAs(c.from);
        screen->send();
        EXPECT_EQ(display.readWaiting(), c.redrawn) << c.name;
        EXPECT_EQ(screen->prompt(), "您的选择：") << c.name;
    }
}

// A line the game tells on standard error, where that is the same terminal, is spoken as the
// rest and is a row of the screen: drawn again with it. A name typed in Chinese before the
// answers came stands in the screen as the terminal showed it, in its own bytes: drawn again,
// it comes back as typed, not transcoded a second time.
TEST(Screen, DrawnAgainWithStandardErrorsLinesAndTheLinesAsTyped) {
    Pipe display;
    Pipe error;
    const auto screen = screenOn(display.fds[1], kGbkWide, Screen::Kind::FullScreen);
    screen->write(gbk("名字："));
    FinishedLine name("张三\n", "张三\n");  // a UTF-8 terminal, whose player typed UTF-8
    screen->typeInto(&name);
    screen->lineFinished();
    screen->writeTo(error.fds[1], gbk("未能存入：原因\n"));
    screen->write(gbk("您的选择："));
    EXPECT_EQ(error.readWaiting(), gbk("未能存入：原因\n"));
    EXPECT_EQ(display.readWaiting(), gbk("名字：") + "张三\n" + gbk("您的选择："));
    EXPECT_EQ(screen->prompt(), gbk("您的选择："));
    ASSERT_TRUE(screen->speech().change(kUtf8Narrow));
    screen->spokeAs(kGbkWide);
    screen->send();
    EXPECT_EQ(display.readWaiting(), kAgain + "名字：张三\n未能存入：原因\n您的选择：");
    screen->writeTo(error.fds[1], gbk("│●\n"));
    EXPECT_EQ(error.readWaiting(), "│●\n") << "spoken to as the screen is, from then on";
}

// In a window narrower than the board, the player is told how wide it must be, and the rest of
// the screen stands as it is; the board comes back whole once the window is wide enough. A
// screen without a board is drawn as it is at any width.
TEST(Screen, TheWindowDecidesHowTheBoardIsDrawn) {
    const std::string board = gbk("　┌─┬─┐\n　│●│○│      Your (●): 2\n　└─┴─┘\n");
    Pty window(20);
    const auto screen = screenOn(window.terminal, kUtf8Narrow, Screen::Kind::FullScreen);
    screen->write(gbk("黑白棋 v1.1 黑白棋 v1.1\n您的选择："));
    EXPECT_NE(window.readUntil("选择：").find("黑白棋 v1.1 黑白棋 v1.1"), std::string::npos) << "a menu at any width";
    screen->write(std::string(CLEAR_SCREEN) + board + gbk("Your set: "));
    const std::string told = window.readUntil("set: ");
    EXPECT_NE(told.find(kAgain + "棋盘需要 28 列宽，窗口只有 20 列：请把窗口拉宽。\r\nYour set: "), std::string::npos) << told;
    EXPECT_EQ(told.find("│"), std::string::npos) << told;
    EXPECT_EQ(screen->prompt(), "Your set: ");
    winsize wider{};
    wider.ws_row = 24;
    wider.ws_col = 28;
    ASSERT_EQ(ioctl(window.terminal, TIOCSWINSZ, &wider), 0);
    screen->redraw();
    screen->send();
    const std::string whole = window.readUntil("set: ");
    EXPECT_NE(whole.find(kAgain + "　┌───┬───┐\r\n　│ ● │ ○ │      Your (●): 2\r\n　└───┴───┘\r\nYour set: "),
              std::string::npos)
        << whole;
}

// A screen with more text since its clear than it keeps cannot be drawn again from the clear:
// what comes after goes out as it is written, in a narrow window too (none of it erased by a
// screen drawn again as its current line), and drawn again it is that line.
TEST(Screen, MoreThanItKeepsGoesOutAsWritten) {
    const std::string board = gbk("　┌─┬─┐\n　│●│○│      Your (●): 2\n　└─┴─┘\n");
    Pty window(20);
    std::string arrived;
    std::thread reader([&] { arrived = window.readUntil("again: "); });
    const auto screen = screenOn(window.terminal, kUtf8Narrow, Screen::Kind::FullScreen);
    screen->write(std::string(CLEAR_SCREEN) + board + gbk("Your set: "));
    screen->write(std::string(Screen::KEPT, 'a') + "\n");
    screen->write(gbk("错误\nYour set: "));
    screen->redraw();
    screen->write("again: ");
    reader.join();
    EXPECT_NE(arrived.find("a\r\n错误\r\nYour set: " + kAgain + "Your set: again: "), std::string::npos)
        << arrived.substr(arrived.size() - std::min<std::size_t>(arrived.size(), 200));
}

TEST(Screen, WithoutAFullScreenOnlyWhatComesLaterIsSpokenAnew) {
    Pipe display;
    const auto screen = screenOn(display.fds[1], kGbkWide, Screen::Kind::Terminal);
    screen->write(gbk("│●"));
    ASSERT_TRUE(screen->speech().change(kUtf8Narrow));
    screen->spokeAs(kGbkWide);
    screen->write(gbk("│●"));
    EXPECT_EQ(display.readWaiting(), gbk("│●") + "│●");
}

}  // namespace
