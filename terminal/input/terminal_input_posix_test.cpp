#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "terminal/input/terminal_input_posix.h"
#include "terminal/question/terminal_mode_posix.h"
#include "tests/support/gbk.h"
#include "tests/support/pipe_posix.h"
#include "tests/support/pty_posix.h"

namespace {

// A canonical mode with echo, as a player's terminal has it: the input then edits and echoes
// every line itself.
termios playersMode() {
    termios mode{};
    mode.c_lflag = ICANON | ECHO | ECHOE | ECHOCTL | IEXTEN;
    for (cc_t& c : mode.c_cc) c = _POSIX_VDISABLE;
    mode.c_cc[VERASE] = 0x7F;
    mode.c_cc[VKILL] = 0x15;
    mode.c_cc[VEOF] = 0x04;
    return mode;
}

StartupAnswer heldTerminal(std::string typed, Encoding locale = Encoding::Utf8) {
    StartupAnswer answer;
    answer.question = StartupQuestion(locale);
    answer.typed = std::move(typed);
    answer.held = true;
    answer.player = playersMode();
    return answer;
}

// A terminal stood in for by two pipes: what the player types, and the screen.
struct Terminal {
    Pipe keyboard;
    Pipe display;
    std::shared_ptr<TerminalScreen> screen;
    std::unique_ptr<TerminalInput> input;

    explicit Terminal(StartupAnswer answer) {
        screen = std::make_shared<TerminalScreen>(display.fds[1], answer.question.decision());
        input = std::make_unique<TerminalInput>(keyboard.fds[0], screen, std::move(answer));
    }

    std::string read() {
        std::string line;
        EXPECT_TRUE(input->read(line));
        return line;
    }

    // What the terminal shows once the echo held for the game's next output has gone out.
    std::string shown() {
        screen->send();
        return display.readWaiting();
    }
};

TEST(TerminalInput, EachLineTypedAheadComesAtAReadOfItsOwnEditedAndShownThere) {
    Terminal terminal(heldTerminal("1\n2\x7f\x01x\n"));
    EXPECT_EQ(terminal.display.readWaiting(), "") << "nothing is shown before the game reads";
    EXPECT_EQ(terminal.read(), "1\n");
    EXPECT_EQ(terminal.display.readWaiting(), "") << "the echo goes out with the game's next output";
    terminal.screen->write("A");
    EXPECT_EQ(terminal.display.readWaiting(), "1\nA");
    EXPECT_EQ(terminal.read(), "\x01x\n");
    EXPECT_EQ(terminal.shown(), "2\b \b^Ax\n") << "edited as it was typed";
    // And every line typed later, too: the game edits them all.
    terminal.keyboard.write("3\x7f" "4\n");
    EXPECT_EQ(terminal.read(), "4\n");
    EXPECT_EQ(terminal.shown(), "3\b \b4\n");
}

TEST(TerminalInput, WhatTheTerminalShowedBeforeTheGameTookItIsNotShownAgain) {
    StartupAnswer answer = heldTerminal("1\n2\n3\n");
    answer.echoed = 3;  // "1\n" and the "2" were typed before the question took the echo away
    Terminal terminal(std::move(answer));
    for (const char* line : {"1\n", "2\n", "3\n"}) EXPECT_EQ(terminal.read(), line);
    EXPECT_EQ(terminal.shown(), "2\n3\n");
}

TEST(TerminalInput, ATabRubbedOutGoesBackToWhereItBeganAfterTheGamesPrompt) {
    Terminal terminal(heldTerminal("\t\x7f" "3\n"));
    terminal.screen->write(gbk("您的选择："));  // ten columns
    terminal.display.readWaiting();
    EXPECT_EQ(terminal.read(), "3\n");
    EXPECT_EQ(terminal.shown(), "\t\b\b\b\b\b\b3\n");
}

TEST(TerminalInput, TheLinesBeforeAnEndOfFileAreReadAndThenTheInputHasEnded) {
    Terminal terminal(heldTerminal("4\n\x04" "ignored\n"));
    EXPECT_EQ(terminal.read(), "4\n");
    std::string rest;
    EXPECT_FALSE(terminal.input->read(rest));
    EXPECT_EQ(rest, "");
}

TEST(TerminalInput, AHangUpHandsTheOpenLineOverAndEndsTheInput) {
    Terminal terminal(heldTerminal("5\nab"));
    EXPECT_EQ(terminal.read(), "5\n");
    terminal.keyboard.closeWrite();
    std::string rest;
    EXPECT_FALSE(terminal.input->read(rest));
    EXPECT_EQ(rest, "ab");
}

// A terminal that speaks UTF-8 and draws ambiguous characters wide, with no codeset in the
// locale, whose answers all come after the first screen; the game began in its third column.
TEST(TerminalInput, LateAnswersCountUnseenAndTheScreenIsDrawnAgainAsTheyTell) {
    StartupAnswer answer = heldTerminal("", Encoding::Unnamed);
    answer.reports.expectReports(answer.question.firstRound().answers);
    Terminal terminal(std::move(answer));
    EXPECT_EQ(terminal.input->encoding(), Encoding::Gbk) << "taken for GBK until told";
    terminal.screen->write(gbk("黑白棋 ●\n您的选择："));
    EXPECT_EQ(terminal.display.readWaiting(), gbk("黑白棋 ●\n您的选择："));

    // ä moved the cursor one column: UTF-8, taken to draw ● in one column until it is asked.
    terminal.keyboard.write("\x1b[4;3R\x1b[4;4R" "2\n");
    EXPECT_EQ(terminal.read(), "2\n");
    EXPECT_EQ(terminal.input->encoding(), Encoding::Utf8);
    EXPECT_EQ(terminal.shown(),
              " \r\x1b[1A\x1b[2C\x1b[J黑白棋 ● \n您的选择："  // drawn again from where the game began
              "\x1b" "7\x1b[6n●\x1b[6n\x1b" "8\x1b[K"       // then ● asked of, in UTF-8
              "2\n");

    // ●'s answers come while a line is being typed: drawn again unpadded, and the line after it.
    terminal.screen->write(gbk("●\n您的选择："));
    terminal.display.readWaiting();
    std::string seen;
    std::thread player([&] {
        terminal.keyboard.write("1");
        seen += terminal.display.readUntil("1");
        terminal.keyboard.write("\x1b[4;16R\x1b[4;18R");
        terminal.keyboard.write("\n");
    });
    EXPECT_EQ(terminal.read(), "1\n") << "no answer is read";
    player.join();
    seen += terminal.shown();
    EXPECT_EQ(seen, "1 \r\x1b[3A\x1b[2C\x1b[J黑白棋 ●\n您的选择：2\n●\n您的选择：1\n");
}

// Continued after a stop (the shell's text now stands where the prompt was), the game shows its
// prompt and the line as it stands again, on the line where the cursor is, and nothing after.
// The continue is handled on another thread than the one that waits, so it cuts no wait short:
// as one that comes between the input's last look and its wait, it must not be missed.
TEST(TerminalInput, AfterAContinueThePromptAndTheOpenLineAreShownAgain) {
    Pty tty(80);  // the terminal whose mode is held, and whose continue the game hears of
    termios mode{};
    ASSERT_EQ(tcgetattr(tty.terminal, &mode), 0);
    termios held = mode;
    held.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    ASSERT_TRUE(holdTerminalMode(tty.terminal, mode, held));
    Terminal terminal(heldTerminal(""));
    terminal.screen->write(gbk("您的选择："));
    terminal.display.readWaiting();
    std::string seen;
    std::thread player([&] {
        terminal.keyboard.write("2");
        seen += terminal.display.readUntil("2");
        raise(SIGCONT);  // fg, handled on this thread
        seen += terminal.display.readUntil("\x1b[K", 2000);  // it comes at once; a missed one never
        terminal.keyboard.write("\n");
    });
    EXPECT_EQ(terminal.read(), "2\n");
    player.join();
    seen += terminal.shown();
    EXPECT_EQ(seen, "2\r您的选择：2\x1b[K\n");
    terminal.input.reset();
    termios after{};
    ASSERT_EQ(tcgetattr(tty.terminal, &after), 0);
    EXPECT_EQ(after.c_lflag, mode.c_lflag) << "given back when the input went";
}

// What one read of the terminal brought is echoed in one write, together with the screen the
// game writes next: a line typed ahead or pasted costs no write of its own, whatever its length.
TEST(TerminalInput, WhatOneReadBroughtIsEchoedInOneWriteWithTheScreenThatFollows) {
    int display[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, display), 0);  // a packet for each write
    Pipe keyboard;
    const std::string paste(4000, 'a');
    StartupAnswer answer = heldTerminal("4 3\n" + paste + "\n");
    auto screen = std::make_shared<TerminalScreen>(display[1], answer.question.decision());
    TerminalInput input(keyboard.fds[0], screen, std::move(answer));
    const auto writes = [&] {
        std::vector<std::string> packets;
        char packet[65536];
        for (ssize_t n; (n = recv(display[0], packet, sizeof packet, MSG_DONTWAIT)) > 0;) packets.emplace_back(packet, n);
        return packets;
    };
    std::string line;
    ASSERT_TRUE(input.read(line));
    screen->write("");  // as the stream's flush at a read that finds its input already there
    screen->write("board");
    EXPECT_EQ(writes(), std::vector<std::string>{"4 3\nboard"});
    line.clear();
    ASSERT_TRUE(input.read(line));
    EXPECT_EQ(line, paste + "\n");
    screen->write("menu");
    EXPECT_EQ(writes(), std::vector<std::string>{paste + "\nmenu"});
    // Typed later, in one piece, while the game waits: shown as it came, in one write.
    keyboard.write("ab\x7f" "c\n");
    line.clear();
    ASSERT_TRUE(input.read(line));
    screen->write("next");
    EXPECT_EQ(writes(), std::vector<std::string>{"ab\b \bc\nnext"});
    close(display[0]);
    close(display[1]);
}

// The window made wider while a line that wraps is typed: the terminal may have moved it, so
// the prompt and the line are shown again on a row of their own, and edits count the new width.
TEST(TerminalInput, AResizeUnderAWrappedLineShowsThePromptAndTheLineAgain) {
    Pty keyboard(10);  // the terminal the game reads, raw as the game holds it; ten columns
    termios raw{};
    ASSERT_EQ(tcgetattr(keyboard.terminal, &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(keyboard.terminal, TCSANOW, &raw), 0);
    Pipe display;
    auto screen = std::make_shared<TerminalScreen>(display.fds[1], StartupQuestion(Encoding::Utf8).decision());
    TerminalInput input(keyboard.terminal, screen, heldTerminal(""));
    screen->write(gbk("名字："));  // six columns
    display.readWaiting();
    ASSERT_EQ(write(keyboard.master, "abcdef", 6), 6);  // two rows at ten columns
    std::thread player([&] {
        display.readUntil("abcdef");
        const auto resize = [&](unsigned short columns) {
            winsize size{};
            size.ws_row = 24;
            size.ws_col = columns;
            ioctl(keyboard.terminal, TIOCSWINSZ, &size);
        };
        resize(40);
        ASSERT_EQ(write(keyboard.master, "g", 1), 1);
        display.readUntil("g");
        resize(8);  // and narrower again: the prompt comes back once more
        ASSERT_EQ(write(keyboard.master, "\x7f\n", 2), 2);
    });
    std::string line;
    EXPECT_TRUE(input.read(line));
    player.join();
    EXPECT_EQ(line, "abcdef\n");
    EXPECT_EQ(display.readWaiting() + [&] { screen->send(); return display.readWaiting(); }(),
              "\n名字：abcdefg\b \b\n");
}

// A paste far larger than the input holds at once (64 KiB; the rest waits in the terminal):
// every line comes, in order, one at each read.
TEST(TerminalInput, APasteOfManyTimesWhatIsHeldComesWholeLineByLine) {
    Pipe keyboard;
    Pipe display;
    auto screen = std::make_shared<TerminalScreen>(display.fds[1], StartupQuestion(Encoding::Utf8).decision());
    TerminalInput input(keyboard.fds[0], screen, heldTerminal(""));
    constexpr int kLines = 40000;  // some 230 KB
    std::thread paste([&] {
        std::string all;
        for (int i = 0; i < kLines; ++i) all += std::to_string(i) + "\n";
        keyboard.write(all);
        keyboard.closeWrite();
    });
    std::thread shown([&] {  // the echo, read away as a terminal draws it
        while (!display.readUntil("\n" + std::to_string(kLines - 1) + "\n", 20000).empty()) {
        }
    });
    int read = 0;
    for (std::string line; line.clear(), input.read(line); ++read) {
        if (line != std::to_string(read) + "\n") {
            ADD_FAILURE() << "line " << read << " came as " << line;
            break;
        }
    }
    EXPECT_EQ(read, kLines);
    paste.join();
    display.closeWrite();
    shown.join();
}

// An answer that changes how the screen should look while a long line is being typed: the
// screen is drawn again from where the game began, up the rows that line wrapped onto too.
TEST(TerminalInput, ALateRedrawGoesBackOverTheRowsOfTheLineBeingTyped) {
    Pipe keyboard;
    Pty display(20);
    StartupAnswer answer = heldTerminal("", Encoding::Utf8);
    answer.reports.expectReports(answer.question.firstRound().answers);
    auto screen = std::make_shared<TerminalScreen>(display.terminal, answer.question.decision());
    TerminalInput input(keyboard.fds[0], screen, std::move(answer));
    screen->write(gbk("●\n选择: "));  // "● ", then six columns
    const std::string typed(40, 'x');
    std::thread player([&] {
        keyboard.write(typed);
        display.readUntil(typed);  // shown: the line now ends two rows further down
        keyboard.write("\x1b[1;1R\x1b[1;3R\n");  // ● took two columns
    });
    std::string line;
    EXPECT_TRUE(input.read(line));
    player.join();
    EXPECT_EQ(line, typed + "\n");
    EXPECT_NE(display.readUntil("\x1b[J").find(" \r\x1b[3A\x1b[J"), std::string::npos);
}

}  // namespace
