#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "terminal/input/terminal_input_posix.h"
#include "tests/support/pipe_posix.h"

namespace {

// A canonical mode with echo, as a player's terminal has it: the input then edits and echoes
// what was typed during the question itself.
termios playersMode() {
    termios mode{};
    mode.c_lflag = ICANON | ECHO | ECHOE | ECHOCTL | IEXTEN;
    for (cc_t& c : mode.c_cc) c = _POSIX_VDISABLE;
    mode.c_cc[VERASE] = 0x7F;
    mode.c_cc[VKILL] = 0x15;
    mode.c_cc[VEOF] = 0x04;
    return mode;
}

StartupAnswer typedDuringTheQuestion(std::string typed) {
    StartupAnswer answer;
    answer.decision = {Encoding::Utf8, AmbiguousWidth::Narrow};
    answer.typed = std::move(typed);
    answer.held = true;
    answer.player = playersMode();
    return answer;
}

TEST(TerminalInput, EachWholeLineTypedDuringTheQuestionComesAtAReadOfItsOwnAndShowsThere) {
    Pipe keyboard;
    Pipe screen;
    TerminalInput input(keyboard.fds[0], screen.fds[1], typedDuringTheQuestion("1\n2\x7f\x01x\n"));
    EXPECT_EQ(screen.readWaiting(), "") << "nothing is shown before the game reads";
    std::string read;
    ASSERT_TRUE(input.read(read));
    EXPECT_EQ(read, "1\n");
    EXPECT_EQ(screen.readWaiting(), "1\n");
    read.clear();
    ASSERT_TRUE(input.read(read));
    EXPECT_EQ(read, "\x01x\n");
    EXPECT_EQ(screen.readWaiting(), "^Ax\n") << "shown as it stands, its editing done";
    // Then the terminal's own lines, which it has echoed itself.
    keyboard.write("3\n");
    read.clear();
    ASSERT_TRUE(input.read(read));
    EXPECT_EQ(read, "3\n");
    EXPECT_EQ(screen.readWaiting(), "");
}

TEST(TerminalInput, ALineTheTerminalShowedWholeBeforeTheQuestionIsNotShownAgain) {
    Pipe keyboard;
    Pipe screen;
    StartupAnswer answer = typedDuringTheQuestion("1\n2\n3\n");
    answer.echoed = 3;  // "1\n" and the "2" were typed before the question took the echo away
    TerminalInput input(keyboard.fds[0], screen.fds[1], std::move(answer));
    std::string read;
    ASSERT_TRUE(input.read(read));
    ASSERT_TRUE(input.read(read));
    ASSERT_TRUE(input.read(read));
    EXPECT_EQ(read, "1\n2\n3\n");
    EXPECT_EQ(screen.readWaiting(), "2\n3\n");
}

TEST(TerminalInput, TheLinesBeforeAnEndOfFileAreReadAndThenTheInputHasEnded) {
    Pipe keyboard;
    TerminalInput input(keyboard.fds[0], -1, typedDuringTheQuestion("4\n\x04" "ignored\n"));
    std::string read;
    ASSERT_TRUE(input.read(read));
    EXPECT_EQ(read, "4\n");
    EXPECT_FALSE(input.read(read));
    EXPECT_EQ(read, "4\n");
}

}  // namespace
