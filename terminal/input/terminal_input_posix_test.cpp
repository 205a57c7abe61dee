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

#include "terminal/answers/owed_answers_posix.h"
#include "terminal/input/terminal_input_posix.h"
#include "terminal/hold/terminal_hold_posix.h"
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

std::shared_ptr<Screen> screenOn(int fd, const StartupAnswer& answer) {
    return std::make_shared<Screen>(fd, std::make_shared<Speech>(answer.question.decision()), Screen::Kind::Terminal);
}

// A terminal stood in for by two pipes: what the player types, and the screen.
struct Terminal {
    Pipe keyboard;
    Pipe display;
    std::shared_ptr<Screen> screen;
    std::unique_ptr<TerminalInput> input;

    explicit Terminal(StartupAnswer answer) {
        screen = screenOn(display.fds[1], answer);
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
    EXPECT_EQ(terminal.shown(), "^Ax\n") << "edited, and shown as the keys left it";
    // And every line typed later, too: the game edits them all.
    terminal.keyboard.write("3\x7f" "4\n");
    EXPECT_EQ(terminal.read(), "4\n");
    EXPECT_EQ(terminal.shown(), "4\n");
}

// The line is laid out after the game's own prompt, as the screen has it.
TEST(TerminalInput, ATabStopsWhereItWouldAfterTheGamesPrompt) {
    Terminal terminal(heldTerminal("\t3\n"));
    terminal.screen->write(gbk("您的选择："));  // ten columns
    terminal.display.readWaiting();
    EXPECT_EQ(terminal.read(), "\t3\n");
    EXPECT_EQ(terminal.shown(), "      3\n");  // a tab shows as blanks, to column 16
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

const std::string kClear = "\x1b[H\x1b[2J";
// A screen drawn again: a blank that ends whatever character the terminal was in, then cleared.
const std::string kAgain = " " + kClear;

// A terminal that speaks UTF-8 and draws ambiguous characters wide, with no codeset in the
// locale, whose answers all come after the first screen: the screen is drawn again whole where
// they change how it looks, the line being typed after it.
TEST(TerminalInput, LateAnswersCountUnseenAndTheScreenIsDrawnAgainAsTheyTell) {
    StartupAnswer answer = heldTerminal("", Encoding::Unnamed);
    owed_answers::roundAsked(answer.question.firstRound().answers);
    Terminal terminal(std::move(answer));
    EXPECT_EQ(terminal.screen->speech().decision().encoding, Encoding::Gbk) << "taken for GBK until told";
    terminal.screen->write(gbk("黑白棋 ●\n您的选择："));
    EXPECT_EQ(terminal.display.readWaiting(), gbk("黑白棋 ●\n您的选择："));

    // ä moved the cursor one column: UTF-8, taken to draw ● in one column until it is asked.
    terminal.keyboard.write("\x1b[4;3R\x1b[4;4R" "2\n");
    EXPECT_EQ(terminal.read(), "2\n");
    EXPECT_EQ(terminal.screen->speech().decision().encoding, Encoding::Utf8);
    EXPECT_EQ(terminal.shown(),
              kAgain + "黑白棋 ●\n您的选择："                // drawn again, in UTF-8
              "\x1b" "7\x1b[6n●\x1b[6n\x1b" "8\x1b[K"  // then ● asked of, in UTF-8
              "2\n");

    // ●'s answers come while a line is being typed, a board on the screen: drawn again unpadded,
    // and the line after it.
    terminal.screen->write(gbk("│●│\n您的选择："));
    EXPECT_EQ(terminal.display.readWaiting(), "│ ● │\n您的选择：");
    std::string seen;
    std::thread player([&] {
        terminal.keyboard.write("1");
        seen += terminal.display.readUntil("1");
        terminal.keyboard.write("\x1b[4;16R\x1b[4;18R");
        seen += terminal.display.readUntil("│●│\n您的选择：1");
        terminal.keyboard.write("\n");
    });
    EXPECT_EQ(terminal.read(), "1\n") << "no answer is read";
    player.join();
    seen += terminal.shown();
    EXPECT_EQ(seen, "1" + kAgain + "黑白棋 ●\n您的选择：2\n│●│\n您的选择：1\n");
}

// The terminal whose mode is held, and whose continue and resize the game hears of.
struct HeldPty {
    Pty tty{80};
    termios mode{};
    HeldPty() {
        EXPECT_EQ(tcgetattr(tty.terminal, &mode), 0);
        termios held = mode;
        held.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        EXPECT_TRUE(holdTerminalMode(tty.terminal, mode, held));
    }
};

// Continued after a stop (the shell's text stood on the screen meanwhile), the game draws its
// whole screen again, and the line as it stands, the cursor where it was in it, in one write.
// The continue is handled on another thread than the one that waits, so it cuts no wait short:
// as one that comes between the input's last look and its wait, it must not be missed.
TEST(TerminalInput, AfterAContinueTheWholeScreenIsDrawnAgain) {
    HeldPty held;
    Terminal terminal(heldTerminal(""));
    terminal.screen->write(gbk("黑白棋\n您的选择："));
    terminal.display.readWaiting();
    std::string seen;
    std::thread player([&] {
        terminal.keyboard.write("23\x1b[D");
        seen += terminal.display.readUntil("\x1b[12G");
        raise(SIGCONT);  // fg, handled on this thread
        seen += terminal.display.readUntil("\x1b[12G", 2000);  // it comes at once; a missed one never
        terminal.keyboard.write("\n");
    });
    EXPECT_EQ(terminal.read(), "23\n");
    player.join();
    seen += terminal.shown();
    EXPECT_EQ(seen, "23\x1b[12G" + kAgain + "黑白棋\n您的选择：23\x1b[12G\x1b[13G\n");
    terminal.input.reset();
    termios after{};
    ASSERT_EQ(tcgetattr(held.tty.terminal, &after), 0);
    EXPECT_EQ(after.c_lflag, held.mode.c_lflag) << "given back when the input went";
}

// The window resized while a line that wraps is typed: at once, without a key, the whole screen
// is drawn again for the new width, the line after its prompt; edits count the new width.
TEST(TerminalInput, AResizeDrawsTheWholeScreenAgainAtOnce) {
    HeldPty held;
    Pty keyboard(10);  // the terminal the game reads, raw as the game holds it; ten columns
    termios raw{};
    ASSERT_EQ(tcgetattr(keyboard.terminal, &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(keyboard.terminal, TCSANOW, &raw), 0);
    StartupAnswer answer = heldTerminal("");
    auto screen = std::make_shared<Screen>(keyboard.terminal, std::make_shared<Speech>(answer.question.decision()),
                                           Screen::Kind::FullScreen);
    TerminalInput input(keyboard.terminal, screen, std::move(answer));
    screen->write(gbk("名字："));  // six columns
    keyboard.readUntil("名字：");
    ASSERT_EQ(write(keyboard.master, "abcdef", 6), 6);  // two rows at ten columns
    std::string seen;
    std::thread player([&] {
        seen += keyboard.readUntil("abcdef");
        const auto resize = [&](unsigned short columns) {
            winsize size{};
            size.ws_row = 24;
            size.ws_col = columns;
            ioctl(keyboard.terminal, TIOCSWINSZ, &size);
            raise(SIGWINCH);  // as the terminal's foreground process hears it
        };
        resize(40);
        seen += keyboard.readUntil(kAgain + "名字：abcdef");
        ASSERT_EQ(write(keyboard.master, "\x7f", 1), 1);
        seen += keyboard.readUntil("\x1b[J");
        resize(8);  // "名字：ab" fills a row exactly now; the c, d, e stand on the next
        seen += keyboard.readUntil(kAgain + "名字：abcde");
        ASSERT_EQ(write(keyboard.master, "\x7f\n", 2), 2);
    });
    std::string line;
    EXPECT_TRUE(input.read(line));
    player.join();
    EXPECT_EQ(line, "abcd\n");
    screen->send();
    seen += keyboard.readUntil("\n");
    // Each rub-out back to where the character began (column 12 at 40; at 8, column 2 of the
    // second row, where the e stood), erasing from there.
    EXPECT_EQ(seen, "abcdef" + kAgain + "名字：abcdef\x1b[12G\x1b[J" + kAgain + "名字：abcde\x1b[3G\x1b[J\n");
}

// What one read of the terminal brought is echoed in one write, together with the screen the
// game writes next: a line typed ahead or pasted costs no write of its own, whatever its length.
TEST(TerminalInput, WhatOneReadBroughtIsEchoedInOneWriteWithTheScreenThatFollows) {
    int display[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, display), 0);  // a packet for each write
    Pipe keyboard;
    const std::string paste(4000, 'a');
    StartupAnswer answer = heldTerminal("4 3\n" + paste + "\n");
    auto screen = screenOn(display[1], answer);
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
    EXPECT_EQ(writes(), std::vector<std::string>{"ac\nnext"});
    close(display[0]);
    close(display[1]);
}

// A paste far larger than the input holds at once (64 KiB; the rest waits in the terminal):
// every line comes, in order, one at each read.
TEST(TerminalInput, APasteOfManyTimesWhatIsHeldComesWholeLineByLine) {
    Pipe keyboard;
    Pipe display;
    StartupAnswer answer = heldTerminal("");
    auto screen = screenOn(display.fds[1], answer);
    TerminalInput input(keyboard.fds[0], screen, std::move(answer));
    constexpr int kLines = 40000;  // some 230 KB
    std::thread paste([&] {
        std::string all;
        for (int i = 0; i < kLines; ++i) all += std::to_string(i) + "\n";
        keyboard.write(all);
        keyboard.closeWrite();
    });
    std::thread shown([&] {  // the echo, read away as a terminal draws it
        // Done in a second or two; the limit only ends a hang (a loaded machine took 23 s once).
        while (!display.readUntil("\n" + std::to_string(kLines - 1) + "\n", 180000).empty()) {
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

}  // namespace
