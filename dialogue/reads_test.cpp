/*
 * Checks the dialogue's reads on in-memory streams, often cutting one text at each possible length
 * to find exactly where a read stops succeeding. Reads that should end the program run as death
 * tests in a child process, so the test itself goes on and can compare exit status and standard
 * error. Where a read succeeds or returns quietly, the tests also check what it leaves in the
 * stream.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "dialogue/reads.h"

namespace {

using ::testing::Eq;
using ::testing::ExitedWithCode;

// An input stream over `text`, tied to standard error so that the line end written at the end
// of input can be seen by the death test.
struct Input {
    std::istringstream in;
    explicit Input(const std::string& text) : in(text) { in.tie(&std::cerr); }
};

// The end of input: exit status 0 and exactly one line end.
#define EXPECT_ENDS_PROGRAM(statement) EXPECT_EXIT(statement, ExitedWithCode(0), Eq("\n"))

// The '3' is at index 4, so prefixes of length 0 to 4 hold nothing but white space and must end
// the program. Length 5 yields '3' with nothing after it, and the full length 9 leaves "rest".
TEST(ReadChoiceDeathTest, SkipsWhiteSpaceAndEndsTheProgramWhenNoCharacterIsLeft) {
    const std::string text = " \t\n 3rest";
    for (std::size_t end = 0; end <= text.size(); ++end) {
        Input input(text.substr(0, end));
        if (end <= text.find('3')) {
            EXPECT_ENDS_PROGRAM(readChoice(input.in)) << "input ends at " << end;
        } else {
            EXPECT_EQ(readChoice(input.in), '3');
            std::string rest;
            std::getline(input.in, rest);
            EXPECT_EQ(rest, text.substr(text.find('3') + 1, end - text.find('3') - 1));
        }
    }
}

// The line end and the space each count as a key, so two calls use up the input and the third
// finds the end.
TEST(WaitForKeyDeathTest, TakesAnyCharacterAndEndsTheProgramAtTheEnd) {
    Input input("\n ");
    waitForKey(input.in);
    waitForKey(input.in);
    EXPECT_ENDS_PROGRAM(waitForKey(input.in));
}

// The '7' is at index 8. A prefix of length 8 stops after the minus sign, so the column fails at
// the end of the input; length 9 ends right after "-7", where the stream reports eof but the
// number still counts.
TEST(ReadMoveDeathTest, NeedsBothNumbersAndTakesDigitsReadJustBeforeTheEnd) {
    const std::string text = "  12 \n -7 x";
    const std::size_t lastDigit = text.find('7');
    for (std::size_t end = 0; end <= text.size(); ++end) {
        Input input(text.substr(0, end));
        std::int32_t row = 0;
        std::int32_t col = 0;
        if (end <= lastDigit) {
            EXPECT_ENDS_PROGRAM(readMove(input.in, row, col)) << "input ends at " << end;
        } else {
            EXPECT_EQ(readMove(input.in, row, col), MoveRead::Good);
            EXPECT_EQ(row, 12);
            EXPECT_EQ(col, -7);
        }
    }
}

// What is dropped starts where the failed read stopped: "3 x" has already given up its 3, and the
// rest of that line goes with the 'x'.
TEST(ReadMoveDeathTest, NotANumberDropsTheLineAndTheNextReadMayEndTheProgram) {
    struct Case {
        const char* text;
        const char* leftAfter;
    } const cases[] = {
        {"3,4\n5 6\n", "5 6\n"},
        {"abc 1 2\n5 6\n", "5 6\n"},
        {"3 x\n", ""},
        {"99999999999 1\n2", "2"},  // does not fit 32 bits
        {"- 1\n", ""},
        {"abc", ""},
    };
    for (const Case& c : cases) {
        Input input(c.text);
        std::int32_t row = 0;
        std::int32_t col = 0;
        EXPECT_EQ(readMove(input.in, row, col), MoveRead::NotNumber) << c.text;
        // With "abc" there is no line end to stop at, so discarding reaches the end and sets
        // eofbit again after the clear; that is why eof() is accepted beside good().
        EXPECT_TRUE(input.in.good() || input.in.eof()) << c.text;
        std::string left(std::istreambuf_iterator<char>(input.in), {});
        EXPECT_EQ(left, c.leftAfter) << c.text;
    }
    // The first call reports NotNumber although it uses up the input; the second starts at the end
    // and must exit.
    Input ended("abc");
    std::int32_t row = 0;
    std::int32_t col = 0;
    ASSERT_EQ(readMove(ended.in, row, col), MoveRead::NotNumber);
    EXPECT_ENDS_PROGRAM(readMove(ended.in, row, col));
}

// Without a line end the discard runs to the end and returns; only the following readChoice exits.
// With one, it stops just past it, so the next character is the 's' of "second".
TEST(DiscardLineDeathTest, StopsQuietlyAtTheEndAndTheNextReadEndsTheProgram) {
    Input input("rest of line");
    discardLine(input.in);
    EXPECT_ENDS_PROGRAM(readChoice(input.in));

    Input lines("first\nsecond\n");
    discardLine(lines.in);
    EXPECT_EQ(readChoice(lines.in), 's');
}

// The white space that ends a word is only peeked at, so the space before "second" is still there
// for getline.
TEST(ReadWord, TakesOneWordAndLeavesTheRestOrGivesNothingAtTheEnd) {
    Input input("  \n W second\n");
    EXPECT_EQ(readWord(input.in, 100), "W");
    std::string rest;
    std::getline(input.in, rest);
    EXPECT_EQ(rest, " second");

    Input empty(" \n ");
    EXPECT_EQ(readWord(empty.in, 100), "");
}

// With limit 3, "abcdef ghi" gives "abc", drops "def" and leaves " ghi", so the next read does not
// start in the middle of a word.
TEST(ReadWord, KeepsAtMostTheLimitAndDropsTheRestOfTheWord) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string word;
        std::string leftAfter;
    } const cases[] = {
        {"abcdef ghi", 3, "abc", " ghi"},
        {"abc\tghi", 3, "abc", "\tghi"},          // exactly the limit
        {"\n abcdefgh", 4, "abcd", ""},            // the input ends inside the word
        {std::string(100000, 'x') + "\n4", 10, std::string(10, 'x'), "\n4"},
        {"\xD6\xD0\xCE\xC4 x", 64, "\xD6\xD0\xCE\xC4", " x"},  // GBK bytes are not white space
    };
    for (const Case& c : cases) {
        Input input(c.text);
        // Only the first 20 bytes go into a failure message, since one case is over 100000 bytes
        // long.
        EXPECT_EQ(readWord(input.in, c.limit), c.word) << c.text.substr(0, 20);
        input.in.clear();
        std::string left(std::istreambuf_iterator<char>(input.in), {});
        EXPECT_EQ(left, c.leftAfter) << c.text.substr(0, 20);
    }
}

// Status 3 and this text differ from the default's status 0 and line end, so the test can tell
// which path ran.
[[noreturn]] void endWithThree(std::istream&) {
    std::cerr << "handled";
    std::exit(3);
}

TEST(EndOfInputHandlerDeathTest, AStreamCanCarryItsOwnEnd) {
    // The stream keeps a pointer to the handler, not a copy; a static one outlives each use.
    static const EndOfInputHandler handler{&endWithThree};
    Input own("");
    setEndOfInputHandler(own.in, &handler);
    EXPECT_EXIT(readChoice(own.in), ExitedWithCode(3), Eq("handled"));

    Input other("");  // other streams keep the default
    EXPECT_ENDS_PROGRAM(readChoice(other.in));
}

void returnAnyway(std::istream&) {}

// The message on standard error is matched too, so a crash for another reason does not pass.
TEST(EndOfInputHandlerDeathTest, AHandlerThatReturnsAbortsInsteadOfEndingAsUsual) {
    static const EndOfInputHandler handler{&returnAnyway};
    Input own("");
    setEndOfInputHandler(own.in, &handler);
    EXPECT_DEATH(readChoice(own.in), "end-of-input handler returned");
}

}  // namespace
