#include <gtest/gtest.h>

#include <string>

#include "terminal/input/line_editor.h"
#include "tests/support/gbk.h"

namespace {

struct EditCase {
    const char* name;
    std::string typed;
    std::string finished;  // what the game reads
    std::string echo;      // what the terminal shows
    bool editing;          // a line is still open
    bool ended = false;    // the end-of-file character at the start of a line
    Encoding encoding = Encoding::Utf8;
    AmbiguousWidth ambiguous = AmbiguousWidth::Narrow;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class LineEditing : public ::testing::TestWithParam<EditCase> {};

// Fed whole and fed a byte at a time, the same lines are finished and the same echo shown.
TEST_P(LineEditing, EditsAsTheTerminalWould) {
    const EditCase& c = GetParam();
    for (const bool byteByByte : {false, true}) {
        LineEditor editor(EditingKeys{}, c.encoding, c.ambiguous);
        std::string finished;
        std::string echo;
        bool going = true;
        if (byteByByte) {
            for (std::size_t i = 0; i < c.typed.size() && going; ++i) {
                going = editor.feed(c.typed.substr(i, 1), finished, echo);
            }
        } else {
            going = editor.feed(c.typed, finished, echo);
        }
        EXPECT_EQ(finished, c.finished) << (byteByByte ? "byte by byte" : "whole");
        EXPECT_EQ(echo, c.echo) << (byteByByte ? "byte by byte" : "whole");
        EXPECT_EQ(editor.editing(), c.editing);
        EXPECT_EQ(!going, c.ended);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditing,
    ::testing::Values(
        EditCase{"AnUnfinishedLineWaitsForItsEnd", "2", "", "2", true},
        EditCase{"EraseThenAnotherLine", "2\x7f" "3\n", "3\n", "2\b \b3\n", false},
        EditCase{"WholeLinesAndATail", "1\n3\n4", "1\n3\n", "1\n3\n4", true},
        EditCase{"EraseOnAnEmptyLineDoesNothing", "\x7f\x7f" "1\n", "1\n", "1\n", false},
        EditCase{"WordEraseTakesTheBlanksAndTheWord", "Li Lei \x17" "X\n", "Li X\n",
                 "Li Lei \b \b\b \b\b \b\b \bX\n", false},
        EditCase{"KillTakesTheLine", "abc\x15" "d\n", "d\n", "abc\b \b\b \b\b \bd\n", false},
        EditCase{"EndOfFileAtTheStartEndsTheInput", "\x04" "x\n", "", "", false, true},
        EditCase{"EndOfFileAfterTextHandsTheLineOver", "ab\x04", "ab", "ab", false},
        EditCase{"LiteralNextTakesTheEraseAsText", "a\x16\x7f\n", "a\x7f\n", "a^?\n", false},
        EditCase{"AControlCharacterShowsAndErasesAsTwoColumns", "\x01\x7f\n", "\n", "^A\b \b\b \b\n", false},
        EditCase{"AWideCharacterErasesTwoColumns", "大\x7f\n", "\n", "大\b \b\b \b\n", false},
        EditCase{"AnAmbiguousCharacterErasesAsTheTerminalDrawsIt", "●\x7f", "", "●\b \b", false},
        EditCase{"WideAmbiguous", "●\x7f", "", "●\b \b\b \b", false, false, Encoding::Utf8,
                 AmbiguousWidth::Wide},
        EditCase{"GbkEraseTakesTheWholeCharacter", gbk("侠") + "\x7f" "a\n", "a\n",
                 gbk("侠") + "\b \b\b \ba\n", false, false, Encoding::Gbk},
        EditCase{"GbkTrailBytesAreNotLeadBytes", gbk("乙") + "a" + gbk("乙") + "\x7f\n",
                 gbk("乙") + "a\n", gbk("乙") + "a" + gbk("乙") + "\b \b\b \b\n", false, false,
                 Encoding::Gbk}));

TEST(LineEditor, ShowsTheLineAsItStandsAndFollowsTheKeysOfTheMode) {
    EditingKeys keys;
    keys.erase = 0x08;  // ^H, as some terminals send
    keys.wordErase = -1;
    keys.echoControl = false;
    LineEditor editor(keys, Encoding::Utf8, AmbiguousWidth::Narrow);
    std::string finished;
    std::string echo;
    ASSERT_TRUE(editor.feed("ab\x7f\x17" "c\x08", finished, echo));
    EXPECT_EQ(editor.shown(), "ab\x7f\x17");
    EXPECT_EQ(finished, "");

    keys.echo = false;
    LineEditor silent(keys, Encoding::Utf8, AmbiguousWidth::Narrow);
    ASSERT_TRUE(silent.feed("secret\x08\n", finished, echo));
    EXPECT_EQ(finished, "secre\n");
    EXPECT_EQ(silent.shown(), "");
}

TEST(LineEditor, ARubbedOutTabGoesBackToTheColumnItStartedAt) {
    struct Case {
        const char* name;
        int start;  // the column the line starts at: the prompt's width
        std::string typed;
        std::string rubOut;
    } const cases[] = {
        {"at the start of the screen", 0, "	", std::string(8, '')},
        {"after a prompt", 3, "	", std::string(5, '')},
        {"after a prompt that ends on a tab stop", 8, "	", std::string(8, '')},
        {"after text", 0, "ab	", std::string(6, '')},
        {"after a wide character", 5, "大	", std::string(1, '')},
        {"after a control character shown as ^A", 0, "	", std::string(6, '')},
        {"after another tab", 1, "		", std::string(8, '')},
    };
    for (const Case& c : cases) {
        LineEditor editor(EditingKeys{}, Encoding::Utf8, AmbiguousWidth::Narrow);
        editor.startAt(c.start);
        std::string finished;
        std::string echo;
        ASSERT_TRUE(editor.feed(c.typed, finished, echo));
        echo.clear();
        ASSERT_TRUE(editor.feed("\x7f", finished, echo));
        EXPECT_EQ(echo, c.rubOut) << c.name;
    }
}

TEST(LineEditor, MeasuresAPromptAsTheTerminalDrawsIt) {
    LineEditor utf8(EditingKeys{}, Encoding::Utf8, AmbiguousWidth::Narrow);
    EXPECT_EQ(utf8.columnsOf("　　Your set (行与列): "), 4 + 10 + 6 + 3);
    EXPECT_EQ(utf8.columnsOf("● \t"), 8);
    LineEditor gbkWide(EditingKeys{}, Encoding::Gbk, AmbiguousWidth::Wide);
    EXPECT_EQ(gbkWide.columnsOf(gbk("您的选择：●")), 12);
}

}  // namespace
