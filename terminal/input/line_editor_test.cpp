#include <gtest/gtest.h>

#include <string>

#include "terminal/input/line_editor.h"
#include "tests/support/gbk.h"

namespace {

// What an editor made of `typed`: the lines it finished, in order, its echo, and whether the
// input ended (the rest of `typed` is then not fed).
struct Edited {
    std::string finished;
    std::string echo;
    bool ended = false;
};

Edited feedAll(LineEditor& editor, const std::string& typed) {
    Edited edited;
    for (const char byte : typed) {
        const LineEditor::Fed fed = editor.feed(byte, edited.echo);
        if (fed == LineEditor::Fed::Finished) edited.finished += editor.takeLine();
        if (fed == LineEditor::Fed::Ended) {
            edited.ended = true;
            break;
        }
    }
    return edited;
}

struct EditCase {
    const char* name;
    std::string typed;
    std::string finished;  // what the game reads
    std::string echo;      // what the terminal shows
    std::string open;      // the line still open, as shown
    bool ended = false;    // the end-of-file character at the start of a line
    Encoding encoding = Encoding::Utf8;
    AmbiguousWidth ambiguous = AmbiguousWidth::Narrow;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class LineEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditing, EditsAsTheTerminalWould) {
    const EditCase& c = GetParam();
    LineEditor editor(EditingKeys{}, c.encoding, c.ambiguous);
    const Edited edited = feedAll(editor, c.typed);
    EXPECT_EQ(edited.finished, c.finished);
    EXPECT_EQ(edited.echo, c.echo);
    EXPECT_EQ(editor.shown(), c.open);
    EXPECT_EQ(edited.ended, c.ended);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditing,
    ::testing::Values(
        EditCase{"AnUnfinishedLineWaitsForItsEnd", "2", "", "2", "2"},
        EditCase{"EraseThenAnotherLine", "2\x7f" "3\n", "3\n", "2\b \b3\n", ""},
        EditCase{"WholeLinesAndATail", "1\n3\n4", "1\n3\n", "1\n3\n4", "4"},
        EditCase{"EraseOnAnEmptyLineDoesNothing", "\x7f\x7f" "1\n", "1\n", "1\n", ""},
        EditCase{"WordEraseTakesTheBlanksAndTheWord", "Li Lei \x17" "X\n", "Li X\n",
                 "Li Lei \b \b\b \b\b \b\b \bX\n", ""},
        EditCase{"WordEraseStopsAtATab", "Li\tLei\x17" "X\n", "Li\tX\n", "Li\tLei\b \b\b \b\b \bX\n", ""},
        EditCase{"KillTakesTheLine", "abc\x15" "d\n", "d\n", "abc\b \b\b \b\b \bd\n", ""},
        EditCase{"ReprintShowsTheLineAgainBelow", "ab\x12" "c\n", "abc\n", "ab^R\nabc\n", ""},
        EditCase{"EndOfFileAtTheStartEndsTheInput", "\x04" "x\n", "", "", "", true},
        EditCase{"EndOfFileAfterTextHandsTheLineOver", "ab\x04", "ab", "ab", ""},
        EditCase{"LiteralNextTakesTheEraseAsText", "a\x16\x7f\n", "a\x7f\n", "a^?\n", ""},
        EditCase{"AnEscapeShowsAsTwoCharactersAndCannotDriveTheTerminal", "\x1b[2J\n", "\x1b[2J\n",
                 "^[[2J\n", ""},
        EditCase{"NotUtf8ShowsAsWhatTheGameReads", "a\xff\xc3z\n", "a\xff\xc3z\n", "a??z\n", ""},
        EditCase{"AC1ControlCannotDriveAUtf8Terminal", "\xc2\x9b" "2J\n", "\xc2\x9b" "2J\n", "?2J\n", ""},
        EditCase{"ACharacterCutByAKeyIsBytesEachAlone", "\xe5\xbc\x7f" "1\n", "\xe5" "1\n", "??\b \b1\n", ""},
        EditCase{"GbkTrailBytesAreNotLeadBytes", gbk("乙") + "a" + gbk("乙") + "\x7f\n", gbk("乙") + "a\n",
                 gbk("乙") + "a" + gbk("乙") + "\b \b\b \b\n", "", false, Encoding::Gbk},
        EditCase{"NotGbkShowsAsAQuestionMark", "\x80" "a\xff\n", "\x80" "a\xff\n", "?a?\n", "", false,
                 Encoding::Gbk}));

// What a rub-out takes back, character by character: the columns the character took, from
// wherever the line began after the prompt.
TEST(LineEditor, RubsOutTheColumnsEachCharacterTook) {
    using E = Encoding;
    using W = AmbiguousWidth;
    const std::string six(6, '\b');
    struct Case {
        const char* name;
        Encoding encoding;
        AmbiguousWidth ambiguous;
        int start;  // the column the line starts at: the prompt's width
        std::string typed;
        std::string rubOut;  // the echo of one erase after it
    } const cases[] = {
        {"a wide character in UTF-8", E::Utf8, W::Narrow, 0, "张", "\b \b\b \b"},
        {"a wide character in GBK", E::Gbk, W::Narrow, 0, gbk("张"), "\b \b\b \b"},
        {"the second of two in GBK", E::Gbk, W::Narrow, 0, gbk("张三"), "\b \b\b \b"},
        {"an ambiguous one, narrow", E::Utf8, W::Narrow, 0, "●", "\b \b"},
        {"an ambiguous one, wide", E::Utf8, W::Wide, 0, "●", "\b \b\b \b"},
        {"an ambiguous one in GBK, narrow", E::Gbk, W::Narrow, 0, gbk("●"), "\b \b"},
        {"an ambiguous one in GBK, wide", E::Gbk, W::Wide, 0, gbk("●"), "\b \b\b \b"},
        {"a control character shown as ^A", E::Utf8, W::Narrow, 0, "\x01", "\b \b\b \b"},
        {"a tab at the start of the screen", E::Utf8, W::Narrow, 0, "\t", std::string(8, '\b')},
        {"a tab after a prompt", E::Utf8, W::Narrow, 3, "\t", std::string(5, '\b')},
        {"a tab after a prompt that ends on a tab stop", E::Utf8, W::Narrow, 8, "\t", std::string(8, '\b')},
        {"a tab after the menu's wide prompt", E::Utf8, W::Narrow, 10, "\t", six},
        {"a tab after text", E::Utf8, W::Narrow, 0, "ab\t", six},
        {"a tab after a wide character", E::Utf8, W::Narrow, 5, "大\t", std::string(1, '\b')},
        {"a tab after a GBK wide character", E::Gbk, W::Narrow, 5, gbk("大") + "\t", std::string(1, '\b')},
        {"a tab after a wide ambiguous one", E::Utf8, W::Wide, 0, "●\t", six},
        {"a tab after a narrow ambiguous one", E::Utf8, W::Narrow, 0, "●\t", std::string(7, '\b')},
        {"a tab after ^A", E::Utf8, W::Narrow, 0, "\x01\t", six},
        {"a tab after another tab", E::Utf8, W::Narrow, 1, "\t\t", std::string(8, '\b')},
    };
    for (const Case& c : cases) {
        LineEditor editor(EditingKeys{}, c.encoding, c.ambiguous);
        editor.startAt(c.start);
        feedAll(editor, c.typed);
        std::string echo;
        ASSERT_EQ(editor.feed('\x7f', echo), LineEditor::Fed::Editing);
        EXPECT_EQ(echo, c.rubOut) << c.name;
    }
}

TEST(LineEditor, ShowsTheLineAsItStandsAndFollowsTheKeysOfTheMode) {
    EditingKeys keys;
    keys.erase = 0x08;  // ^H, as some terminals send
    keys.wordErase = -1;
    keys.echoControl = false;
    LineEditor editor(keys, Encoding::Utf8, AmbiguousWidth::Narrow);
    const Edited edited = feedAll(editor, "ab\x7f\x17" "c\x08");
    EXPECT_EQ(editor.shown(), "ab\x7f\x17");
    EXPECT_EQ(edited.finished, "");

    keys.echo = false;
    LineEditor silent(keys, Encoding::Utf8, AmbiguousWidth::Narrow);
    EXPECT_EQ(feedAll(silent, "secret\x08\n").finished, "secre\n");
    EXPECT_EQ(silent.shown(), "");
    keys.echoNewline = true;
    LineEditor newlines(keys, Encoding::Utf8, AmbiguousWidth::Narrow);
    EXPECT_EQ(feedAll(newlines, "secret\n").echo, "\n");
}

TEST(LineEditor, ALineHoldsAtMostWhatTheKernelsDoesAndTakesItsEndAllTheSame) {
    LineEditor editor(EditingKeys{}, Encoding::Utf8, AmbiguousWidth::Narrow);
    const std::string full(LineEditor::MAX_LINE - 1, 'x');
    Edited edited = feedAll(editor, full + "张yz");  // 张 no longer fits, y does, z not
    EXPECT_EQ(edited.echo, full + "\ay\a");
    edited = feedAll(editor, "\x7f\x7f" "ab\n");
    EXPECT_EQ(edited.finished, full.substr(1) + "ab\n");
}

TEST(LineEditor, ATerminalFoundToSpeakOtherwiseHasItsLineTakenApartAgain) {
    LineEditor editor(EditingKeys{}, Encoding::Gbk, AmbiguousWidth::Wide);
    feedAll(editor, "a张");  // UTF-8 bytes, taken for GBK until the answers came
    EXPECT_EQ(editor.shown(), "a\xE5\xBC?");
    editor.speak(Encoding::Utf8, AmbiguousWidth::Narrow);
    EXPECT_EQ(editor.shown(), "a张");
    std::string echo;
    editor.feed('\x7f', echo);
    EXPECT_EQ(echo, "\b \b\b \b");
    EXPECT_EQ(feedAll(editor, "\n").finished, "a\n");
}

TEST(LineEditor, MeasuresAPromptAsTheTerminalDrawsIt) {
    LineEditor utf8(EditingKeys{}, Encoding::Utf8, AmbiguousWidth::Narrow);
    EXPECT_EQ(utf8.columnsOf("　　Your set (行与列): "), 4 + 10 + 6 + 3);
    EXPECT_EQ(utf8.columnsOf("● \t"), 8);
    LineEditor gbkWide(EditingKeys{}, Encoding::Gbk, AmbiguousWidth::Wide);
    EXPECT_EQ(gbkWide.columnsOf(gbk("您的选择：●")), 12);
}

}  // namespace
