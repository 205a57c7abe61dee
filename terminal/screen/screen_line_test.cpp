/*
 * Checks the text ScreenLine keeps after line ends and escape sequences, both written whole and
 * cut in two, and after a line end reported from outside the output.
 */
#include <gtest/gtest.h>

#include <string>

#include "terminal/screen/screen_line.h"

namespace {

TEST(ScreenLine, KeepsWhatTheGameWroteSinceTheLastLineEndOrEscapeSequence) {
    struct Case {
        const char* name;
        std::string written;
        std::string text;
    } const cases[] = {
        {"a prompt after a menu", "3.x\n4.y\n\nChoice: ", "Choice: "},
        {"a carriage return", "abc\rde", "de"},
        {"a clear, then a board's last line and a prompt", "\x1b[H\x1b[2J\x1b[3Jrow\n  Move: ", "  Move: "},
        {"text right after a clear", "old\x1b[H\x1b[2J\x1b[3Jnew", "new"},
        {"a two-byte escape", "a\x1b" "7b", "b"},
        {"nothing since the line end", "line\n", ""},
    };
    for (const Case& c : cases) {
        ScreenLine line;
        line.wrote(c.written);
        EXPECT_EQ(line.text(), c.text) << c.name;
        // Cut anywhere, the same.
        for (std::size_t cut = 1; cut < c.written.size(); ++cut) {
            // The parser's state must survive between calls: with "a\x1b7b" cut after the escape
            // byte, the second call starts in Escape, swallows '7' and keeps only "b".
            ScreenLine pieces;
            pieces.wrote(c.written.substr(0, cut));
            pieces.wrote(c.written.substr(cut));
            EXPECT_EQ(pieces.text(), c.text) << c.name << ", cut at " << cut;
        }
    }
}

TEST(ScreenLine, ALineEndedElsewhereStartsAnEmptyLine) {
    ScreenLine line;
    line.wrote("Prompt: ");
    // The prompt must go although no line end passed through wrote, or "next" would be appended to
    // it.
    line.lineEnded();
    EXPECT_EQ(line.text(), "");
    line.wrote("next");
    EXPECT_EQ(line.text(), "next");
}

}  // namespace
