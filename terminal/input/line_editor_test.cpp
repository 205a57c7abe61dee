#include <gtest/gtest.h>

#include <string>

#include "terminal/input/line_editor.h"
#include "tests/support/gbk.h"

namespace {

// The echo of a rub-out of `columns` columns: back over each, blanking it.
std::string rubOut(int columns) {
    std::string echo;
    for (int i = 0; i < columns; ++i) echo += "\b \b";
    return echo;
}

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
        EditCase{"WordEraseStopsAtATab", "Li\tLei\x17" "X\n", "Li\tX\n", "Li      Lei\b \b\b \b\b \bX\n", ""},
        EditCase{"KillTakesTheLine", "abc\x15" "d\n", "d\n", "abc\b \b\b \b\b \bd\n", ""},
        EditCase{"ReprintShowsTheLineAgainBelow", "ab\x12" "c\n", "abc\n", "ab^R\nabc\n", ""},
        EditCase{"EndOfFileAtTheStartEndsTheInput", "\x04" "x\n", "", "", "", true},
        EditCase{"EndOfFileAfterTextHandsTheLineOver", "ab\x04", "ab", "ab", ""},
        EditCase{"LiteralNextTakesTheEraseAsText", "a\x16\x7f\n", "a\x7f\n", "a^?\n", ""},
        EditCase{"AnEscapeSequenceIsOneKeyRefusedAndCannotDriveTheTerminal", "\x1b[2J\n", "\n", "\a\n", ""},
        EditCase{"NotUtf8ShowsAsWhatTheGameReads", "a\xff\xc3z\n", "a\xff\xc3z\n", "a??z\n", ""},
        EditCase{"AC1ControlCannotDriveAUtf8Terminal", "\xc2\x9b" "2J\n", "\xc2\x9b" "2J\n", "?2J\n", ""},
        EditCase{"ACharacterCutByAKeyIsBytesEachAlone", "\xe5\xbc\x7f" "1\n", "\xe5" "1\n", "??\b \b1\n", ""},
        EditCase{"GbkTrailBytesAreNotLeadBytes", gbk("乙") + "a" + gbk("乙") + "\x7f\n", gbk("乙") + "a\n",
                 gbk("乙") + "a" + gbk("乙") + "\b \b\b \b\n", "", false, Encoding::Gbk},
        EditCase{"NotGbkShowsAsAQuestionMark", "\x80" "a\xff\n", "\x80" "a\xff\n", "?a?\n", "", false,
                 Encoding::Gbk},
        // What GBK lacks cannot be kept: refused as it is typed, with the bell.
        EditCase{"ACharacterGbkLacksIsRefusedInUtf8", "x\xC3\xA4\xF0\x9F\x98\x80\xE2\x82\xAC" "y\xC3\xA9\n",
                 "xy\xC3\xA9\n", "x\a\a\ay\xC3\xA9\n", ""},
        // A combining accent is no character GBK has: refused, it never shows, and a rub-out
        // after it takes what shows.
        EditCase{"ACombiningMarkIsRefusedAndARubOutTakesWhatShows", "Ke\xCC\x81\x7fQ\n", "KQ\n", "Ke\a\b \bQ\n", ""},
        EditCase{"AFourByteFormIsRefusedInGbk", "x\x81\x30\x8A\x31y\n", "xy\n", "x\ay\n", "", false, Encoding::Gbk}));

// What a rub-out takes back, character by character: the columns the character took, from
// wherever the line began after the prompt.
TEST(LineEditor, RubsOutTheColumnsEachCharacterTook) {
    using E = Encoding;
    using W = AmbiguousWidth;
    const std::string six = rubOut(6);  // a tab shows as blanks, rubbed out as any
    const std::string menu = "您的选择：";  // ten columns
    struct Case {
        const char* name;
        Encoding encoding;
        AmbiguousWidth ambiguous;
        std::string prompt;  // as the terminal got it
        std::string typed;
        std::string rubOut;  // the echo of one erase after it
    } const cases[] = {
        {"a wide character in UTF-8", E::Utf8, W::Narrow, "", "张", "\b \b\b \b"},
        {"a wide character in GBK", E::Gbk, W::Narrow, "", gbk("张"), "\b \b\b \b"},
        {"the second of two in GBK", E::Gbk, W::Narrow, "", gbk("张三"), "\b \b\b \b"},
        {"an ambiguous one, narrow", E::Utf8, W::Narrow, "", "●", "\b \b"},
        {"an ambiguous one, wide", E::Utf8, W::Wide, "", "●", "\b \b\b \b"},
        {"an ambiguous one in GBK, narrow", E::Gbk, W::Narrow, "", gbk("●"), "\b \b"},
        {"an ambiguous one in GBK, wide", E::Gbk, W::Wide, "", gbk("●"), "\b \b\b \b"},
        {"an ambiguous letter where they are wide", E::Utf8, W::Wide, menu, "é", "\b \b\b \b"},
        {"a control character shown as ^A", E::Utf8, W::Narrow, "", "\x01", "\b \b\b \b"},
        {"a tab at the start of the screen", E::Utf8, W::Narrow, "", "\t", rubOut(8)},
        {"a tab after a prompt", E::Utf8, W::Narrow, "ppp", "\t", rubOut(5)},
        {"a tab after a prompt that ends on a tab stop", E::Utf8, W::Narrow, "pppppppp", "\t", rubOut(8)},
        {"a tab after the menu's wide prompt", E::Utf8, W::Narrow, menu, "\t", six},
        {"a tab after the move prompt", E::Utf8, W::Narrow, "　　　　Your set (行与列): ", "\t", rubOut(5)},
        {"a tab after a prompt with a tab", E::Utf8, W::Narrow, "● \t", "\t", rubOut(8)},
        {"a tab after the GBK menu, ambiguous wide", E::Gbk, W::Wide, gbk("您的选择：●"), "\t", rubOut(4)},
        {"a tab after text", E::Utf8, W::Narrow, "", "ab\t", six},
        {"a tab after a wide character", E::Utf8, W::Narrow, "ppppp", "大\t", rubOut(1)},
        {"a tab after a GBK wide character", E::Gbk, W::Narrow, "ppppp", gbk("大") + "\t", rubOut(1)},
        {"a tab after a wide ambiguous one", E::Utf8, W::Wide, "", "●\t", six},
        {"a tab after a narrow ambiguous one", E::Utf8, W::Narrow, "", "●\t", rubOut(7)},
        {"a tab after ^A", E::Utf8, W::Narrow, "", "\x01\t", six},
        {"a tab after another tab", E::Utf8, W::Narrow, "p", "\t\t", rubOut(8)},
    };
    for (const Case& c : cases) {
        LineEditor editor(EditingKeys{}, c.encoding, c.ambiguous);
        editor.startAfter(c.prompt);
        feedAll(editor, c.typed);
        std::string echo;
        ASSERT_EQ(editor.feed('\x7f', echo), LineEditor::Fed::Editing);
        EXPECT_EQ(echo, c.rubOut) << c.name;
    }
}

// In a window 30 columns wide, after the menu's prompt (ten columns): a rub-out that goes back
// to an earlier row moves up to it and across, as no terminal goes back up at a backspace; a
// wide character that did not fit in the last column went to the next row, leaving that
// column blank; a row filled exactly keeps the cursor in its last column, its wrap pending.
TEST(LineEditor, RubsOutAcrossTheRowsTheLineWrappedOnto) {
    using E = Encoding;
    using W = AmbiguousWidth;
    const std::string menu = "您的选择：";
    const std::string gbkMenu = gbk(menu);
    const std::string up = "\x1b[1A\x1b[30G\x1b[J";  // to the last column of the row above
    struct Case {
        const char* name;
        Encoding encoding;
        AmbiguousWidth ambiguous;
        std::string prompt;
        std::string typed;
        std::string rubOuts;  // the echo of the erases that follow, one by one
        int erases;
    } const cases[] = {
        {"the first character of the second row", E::Utf8, W::Narrow, menu, std::string(21, 'a'), "\b \b", 1},
        {"on to the last of the first row", E::Utf8, W::Narrow, menu, std::string(21, 'a'), "\b \b" + up, 2},
        // From a full row's pending wrap only by number: terminals disagree where it stands.
        {"the last of a row filled exactly", E::Utf8, W::Narrow, menu, std::string(20, 'a'),
         "\x1b[30G\x1b[J" "\b \b", 2},
        {"a wide character that skipped the last column", E::Utf8, W::Narrow, menu, std::string(19, 'a') + "张",
         up + "\b \b", 2},
        {"a wide one after a row filled exactly", E::Utf8, W::Narrow, menu, std::string(20, 'a') + "张",
         "\b \b\b \b" + up, 2},
        {"in GBK", E::Gbk, W::Narrow, gbkMenu, std::string(19, 'a') + gbk("张三"), "\b \b\b \b" + up, 2},
        {"an ambiguous one drawn wide that skipped the last column", E::Utf8, W::Wide, menu,
         std::string(19, 'a') + "●", up, 1},
        {"in GBK, drawn wide", E::Gbk, W::Wide, gbkMenu, std::string(19, 'a') + gbk("●"), up, 1},
        {"an ambiguous one drawn narrow fits the last column", E::Utf8, W::Narrow, menu,
         std::string(19, 'a') + "●b", "\b \b" + up, 2},
        {"a wide one that fills the last two columns", E::Utf8, W::Narrow, menu, std::string(18, 'a') + "张",
         "\x1b[29G\x1b[J" "\b \b", 2},
        {"the third row filled exactly", E::Utf8, W::Narrow, menu, std::string(80, 'a'), "\x1b[30G\x1b[J", 1},
        {"and once more below it", E::Utf8, W::Narrow, menu, std::string(81, 'a'), "\b \b" + up + "\b \b", 3},
        {"a tab that began a row", E::Utf8, W::Narrow, menu, std::string(20, 'a') + "x\t",
         rubOut(7) + "\b \b", 2},
    };
    for (const Case& c : cases) {
        LineEditor editor(EditingKeys{}, c.encoding, c.ambiguous);
        editor.setWidth(30);
        editor.startAfter(c.prompt);
        feedAll(editor, c.typed);
        std::string echo;
        for (int i = 0; i < c.erases; ++i) ASSERT_EQ(editor.feed('\x7f', echo), LineEditor::Fed::Editing);
        EXPECT_EQ(echo, c.rubOuts) << c.name;
    }
}

// The window's width changed under a line: drawn again after its prompt, the line's rub-outs
// count the new width from then on.
TEST(LineEditor, AfterAResizeTheLineIsDrawnAgainAndRubOutsCountTheNewWidth) {
    LineEditor editor(EditingKeys{}, Encoding::Utf8, AmbiguousWidth::Narrow);
    editor.setWidth(80);
    editor.startAfter("您的选择：");
    feedAll(editor, std::string(25, 'a'));
    editor.setWidth(30);
    editor.startAfter("您的选择：");
    EXPECT_EQ(editor.redraw(), std::string(25, 'a'));
    std::string echo;
    feedAll(editor, std::string(25, 'a'));  // 10 + 50 columns: the second row filled exactly
    editor.feed('\x7f', echo);
    EXPECT_EQ(echo, "\x1b[30G\x1b[J");
}

// The cursor keys, as a shell's line editor takes them, in a window of unknown width (no row
// wraps): each edit draws the rest of the line again from where it changed, and puts the
// cursor back; any other escape sequence is one key, refused, never text.
const std::string kLeft = "\x1b[D";
const std::string kRight = "\x1b[C";
const std::string kHome = "\x1b[H";
const std::string kEnd = "\x1b[F";
const std::string kDelete = "\x1b[3~";

INSTANTIATE_TEST_SUITE_P(
    CursorKeys, LineEditing,
    ::testing::Values(
        EditCase{"LeftThenTypeInserts", "ab" + kLeft + kLeft + "X\n", "Xab\n",
                 "ab\x1b[2G\r\x1b[JXab\x1b[2G\x1b[4G\n", ""},
        EditCase{"HomeAndDelete", "abc" + kHome + kDelete + "\n", "bc\n", "abc\r\x1b[Jbc\r\x1b[3G\n", ""},
        EditCase{"EraseWithinTheLine", "abc" + kLeft + "\x7f\n", "ac\n", "abc\x1b[3G\x1b[2G\x1b[Jc\x1b[2G\x1b[3G\n", ""},
        EditCase{"RightAndEndAtTheEndDoNothing", "ab" + kRight + kEnd + "c\n", "abc\n", "abc\n", ""},
        EditCase{"ApplicationModeKeys", "ab\x1bOD\x1bOH\x1bOFc\n", "abc\n", "ab\x1b[2G\r\x1b[3Gc\n", ""},
        EditCase{"OtherKeysAreRefused", "a\x1b[A\x1b[1;5Cb\x1b[15~\n", "ab\n", "a\a\ab\a\n", ""},
        EditCase{"AltAndAKeyIsOneKeyRefused", "a\x1bxb\n", "ab\n", "a\ab\n", ""},
        EditCase{"EscapeAloneThenEnter", "a\x1b\n", "a\n", "a\a\n", ""},
        EditCase{"LiteralNextTakesTheEscapeAsText", "\x16\x1b[D\n", "\x1b[D\n", "^[[D\n", ""},
        EditCase{"KillTakesWhatStandsBeforeTheCursor", "ab cd" + kLeft + kLeft + "\x15\n", "cd\n",
                 "ab cd\x1b[5G\x1b[4G\r\x1b[Jcd\r\x1b[3G\n", ""},
        EditCase{"WordEraseBeforeTheCursor", "ab cd" + kLeft + "\x17\n", "ab d\n",
                 "ab cd\x1b[5G\x1b[4G\x1b[Jd\x1b[4G\x1b[5G\n", ""}));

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

// The kernel's line holds 4095 bytes before its end (its buffer of 4096 keeps one for the end).
TEST(LineEditor, ALineHoldsAtMostWhatTheKernelsDoesAndTakesItsEndAllTheSame) {
    LineEditor editor(EditingKeys{}, Encoding::Utf8, AmbiguousWidth::Narrow);
    const std::string full(4094, 'x');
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

}  // namespace
