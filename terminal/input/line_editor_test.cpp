// The line editor's keys and echo, as the screen shows them: each case draws on a stand-in
// terminal (tests/support/reference_terminal.h, xterm's and mlterm's rules written apart from the
// game's code) and looks at its rows and its cursor, not at the bytes that drew them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "terminal/input/line_editor.h"
#include "tests/support/gbk.h"
#include "tests/support/reference_terminal.h"

namespace {

using E = Encoding;
using W = AmbiguousWidth;
using Variant = ReferenceTerminal::Variant;

// An editor drawing a line after `prompt` on a stand-in terminal `columns` wide (the editor is
// told the width, or, with `widthKnown` false, nothing: no row wraps for it).
class Typing {
public:
    explicit Typing(Decision decision, std::string prompt = "", int columns = 80, EditingKeys keys = {},
                    Variant variant = Variant::Xterm, bool widthKnown = false)
        : speech_(decision),
          editor_(keys, speech_),
          terminal_(columns, 12, decision.encoding == E::Gbk, variant,
                    [wide = decision.width == W::Wide](std::string_view c) { return standInWidth(c, wide); }),
          prompt_(std::move(prompt)),
          width_(widthKnown ? columns : 0) {
        terminal_.feed(prompt_);
        drawn(editor_.drawAfter(prompt_, width_, true));
    }

    // Keys typed one at a time, each drawn as a read of its own brings it; with `oneRead`, all
    // drawn at once, as a paste. The lines finished, in order.
    std::string type(const std::string& keys, bool oneRead = false) {
        std::string finished;
        for (const char byte : keys) {
            const LineEditor::Fed fed = editor_.feed(byte);
            if (fed == LineEditor::Fed::Ended) {
                ended_ = true;
                return finished;
            }
            if (fed == LineEditor::Fed::Finished) {
                finished += editor_.takeLine();
                drawn(editor_.drawAfter(prompt_, width_, false));
                prompt_.clear();  // the next line begins its own row
                drawn(editor_.drawAfter(prompt_, width_, true));
            } else if (!oneRead) {
                drawn(editor_.drawAfter(prompt_, width_, false));
            }
        }
        drawn(editor_.drawAfter(prompt_, width_, false));
        return finished;
    }

    // The screen drawn again for another width: cleared, the prompt, the line after it.
    void resize(int columns) {
        terminal_ = ReferenceTerminal(columns, 12, speech_.decision().encoding == E::Gbk, Variant::Xterm,
                                      [wide = speech_.decision().width == W::Wide](std::string_view c) {
                                          return standInWidth(c, wide);
                                      });
        width_ = columns;
        terminal_.feed(prompt_);
        drawn(editor_.drawAfter(prompt_, width_, true));
    }

    // The rows from the first down to the one the next character goes in, each as it stands.
    std::vector<std::string> rows() const {
        std::vector<std::string> rows;
        for (int r = 0; r <= terminal_.nextRow() && r < terminal_.rows(); ++r) {
            std::string row = terminal_.text(r);
            row.erase(row.find_last_not_of(' ') + 1);
            rows.push_back(row);
        }
        return rows;
    }
    int cursorRow() const { return terminal_.nextRow(); }
    int cursorColumn() const { return terminal_.nextColumn(); }
    int bells() const { return bells_; }
    bool ended() const { return ended_; }
    LineEditor& editor() { return editor_; }
    Speech& speech() { return speech_; }

private:
    void drawn(const std::string& bytes) {
        bells_ += static_cast<int>(std::count(bytes.begin(), bytes.end(), '\a'));
        terminal_.feed(bytes);
    }

    Speech speech_;
    LineEditor editor_;
    ReferenceTerminal terminal_;
    std::string prompt_;
    int width_;
    int bells_ = 0;
    bool ended_ = false;
};

constexpr Decision kUtf8{E::Utf8, W::Narrow};
constexpr Decision kGbk{E::Gbk, W::Narrow};

struct EditCase {
    const char* name;
    std::string typed;
    std::string finished;           // what the game reads
    std::vector<std::string> rows;  // what the screen shows, from the first row down
    int cursor;                     // the cursor's column, in the last row
    int bells = 0;
    bool ended = false;             // the end-of-file character at the start of a line
    Decision decision = kUtf8;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class LineEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditing, EditsAsTheTerminalWould) {
    const EditCase& c = GetParam();
    Typing typing(c.decision);
    EXPECT_EQ(typing.type(c.typed), c.finished);
    EXPECT_EQ(typing.rows(), c.rows);
    EXPECT_EQ(typing.cursorColumn(), c.cursor);
    EXPECT_EQ(typing.bells(), c.bells);
    EXPECT_EQ(typing.ended(), c.ended);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditing,
    ::testing::Values(
        EditCase{"AnUnfinishedLineWaitsForItsEnd", "2", "", {"2"}, 1},
        EditCase{"EraseThenAnotherLine", "2\x7f" "3\n", "3\n", {"3", ""}, 0},
        EditCase{"WholeLinesAndATail", "1\n3\n4", "1\n3\n", {"1", "3", "4"}, 1},
        EditCase{"EraseOnAnEmptyLineDoesNothing", "\x7f\x7f" "1\n", "1\n", {"1", ""}, 0},
        EditCase{"WordEraseTakesTheBlanksAndTheWord", "Li Lei \x17" "X\n", "Li X\n", {"Li X", ""}, 0},
        EditCase{"WordEraseStopsAtATab", "Li\tLei\x17" "X\n", "Li\tX\n", {"Li      X", ""}, 0},
        EditCase{"KillTakesTheLine", "abc\x15" "d\n", "d\n", {"d", ""}, 0},
        EditCase{"ReprintShowsTheLineAgainBelow", "ab\x12" "c\n", "abc\n", {"ab^R", "abc", ""}, 0},
        EditCase{"EndOfFileAtTheStartEndsTheInput", "\x04" "x\n", "", {""}, 0, 0, true},
        EditCase{"EndOfFileAfterTextHandsTheLineOver", "ab\x04", "ab", {"ab"}, 2},
        EditCase{"LiteralNextTakesTheEraseAsText", "a\x16\x7f\n", "a\x7f\n", {"a^?", ""}, 0},
        EditCase{"AnEscapeSequenceIsOneKeyRefusedAndCannotDriveTheTerminal", "\x1b[2J\n", "\n", {"", ""}, 0, 1},
        EditCase{"NotUtf8ShowsAsWhatTheGameReads", "a\xff\xc3z\n", "a\xff\xc3z\n", {"a??z", ""}, 0},
        EditCase{"AC1ControlCannotDriveAUtf8Terminal", "\xc2\x9b" "2J\n", "\xc2\x9b" "2J\n", {"?2J", ""}, 0},
        EditCase{"ACharacterCutByAKeyIsBytesEachAlone", "\xe5\xbc\x7f" "1\n", "\xe5" "1\n", {"?1", ""}, 0},
        EditCase{"GbkTrailBytesAreNotLeadBytes", gbk("乙") + "a" + gbk("乙") + "\x7f\n", gbk("乙") + "a\n",
                 {gbk("乙") + "a", ""}, 0, 0, false, kGbk},
        EditCase{"NotGbkShowsAsAQuestionMark", "\x80" "a\xff\n", "\x80" "a\xff\n", {"?a?", ""}, 0, 0, false, kGbk},
        // What GBK lacks cannot be kept: refused as it is typed, with the bell.
        EditCase{"ACharacterGbkLacksIsRefusedInUtf8", "x\xC3\xA4\xF0\x9F\x98\x80\xE2\x82\xAC" "y\xC3\xA9\n",
                 "xy\xC3\xA9\n", {"xy\xC3\xA9", ""}, 0, 3},
        // A combining accent is no character GBK has: refused, it never shows, and a rub-out
        // after it takes what shows.
        EditCase{"ACombiningMarkIsRefusedAndARubOutTakesWhatShows", "Ke\xCC\x81\x7fQ\n", "KQ\n", {"KQ", ""}, 0, 1},
        EditCase{"AFourByteFormIsRefusedInGbk", "x\x81\x30\x8A\x31y\n", "xy\n", {"xy", ""}, 0, 1, false, kGbk}));

// The cursor keys, as a shell's line editor takes them: a character typed anywhere goes in
// there, and the erase, word-erase and kill keys take what stands before the cursor; any other
// escape sequence is one key, refused, never text.
const std::string kLeft = "\x1b[D";
const std::string kRight = "\x1b[C";
const std::string kHome = "\x1b[H";
const std::string kEnd = "\x1b[F";
const std::string kDelete = "\x1b[3~";

INSTANTIATE_TEST_SUITE_P(
    CursorKeys, LineEditing,
    ::testing::Values(
        EditCase{"LeftThenTypeInserts", "ab" + kLeft + kLeft + "X", "", {"Xab"}, 1},
        EditCase{"HomeAndDelete", "abc" + kHome + kDelete, "", {"bc"}, 0},
        // st sends ESC [ P for Delete where the keypad is not in application mode.
        EditCase{"DeleteAsStSendsIt", "abc" + kHome + "\x1b[P" + kRight + "\x1b[P", "", {"b"}, 1},
        EditCase{"EraseWithinTheLine", "abc" + kLeft + "\x7f", "", {"ac"}, 1},
        EditCase{"RightAndEndAtTheEndDoNothing", "ab" + kRight + kEnd + "c", "", {"abc"}, 3},
        EditCase{"ApplicationModeKeys", "ab\x1bOD\x1bOH\x1bOF" "c", "", {"abc"}, 3},
        EditCase{"EnterHandsTheWholeLineOverWhereverTheCursorStands", "abc" + kLeft + kLeft + "\n", "abc\n",
                 {"abc", ""}, 0},
        EditCase{"OtherKeysAreRefused", "a\x1b[A\x1b[1;5C" "b\x1b[15~", "", {"ab"}, 2, 3},
        EditCase{"AltAndAKeyIsOneKeyRefused", "a\x1bxb", "", {"ab"}, 2, 1},
        EditCase{"EscapeAloneThenEnter", "a\x1b\n", "a\n", {"a", ""}, 0, 1},
        EditCase{"LiteralNextTakesTheEscapeAsText", "\x16\x1b[D", "", {"^[[D"}, 4},
        EditCase{"KillTakesWhatStandsBeforeTheCursor", "ab cd" + kLeft + kLeft + "\x15", "", {"cd"}, 0},
        EditCase{"WordEraseBeforeTheCursor", "ab cd" + kLeft + "\x17", "", {"ab d"}, 3}));

// What a rub-out takes back, character by character: the columns the character took, from
// wherever the line began after the prompt: the cursor stands after what is left.
TEST(LineEditor, RubsOutTheColumnsEachCharacterTook) {
    const std::string menu = "您的选择：";  // ten columns
    struct Case {
        const char* name;
        Decision decision;
        std::string prompt;  // as the terminal got it
        std::string typed;
        int after;           // the cursor's column once the last character is rubbed out
    } const cases[] = {
        {"a wide character in UTF-8", kUtf8, "", "张", 0},
        {"a wide character in GBK", kGbk, "", gbk("张"), 0},
        {"the second of two in GBK", kGbk, "", gbk("张三"), 2},
        {"an ambiguous one, narrow", kUtf8, "", "a●", 1},
        {"an ambiguous one, wide", {E::Utf8, W::Wide}, "", "a●", 1},
        {"an ambiguous one in GBK, wide", {E::Gbk, W::Wide}, "", "a" + gbk("●"), 1},
        {"an ambiguous letter where they are wide", {E::Utf8, W::Wide}, menu, "éa", 12},
        {"a control character shown as ^A", kUtf8, "", "\x01" "b", 2},
        {"a tab after a prompt", kUtf8, "ppp", "\tb", 8},
        {"a tab after a prompt that ends on a tab stop", kUtf8, "pppppppp", "\tb", 16},
        {"a tab after the menu's wide prompt", kUtf8, menu, "\tb", 16},
        {"a tab after the move prompt", kUtf8, "　　　　Your set (行与列): ", "\tb", 32},
        {"a tab after the GBK menu, ambiguous wide", {E::Gbk, W::Wide}, gbk("您的选择：●"), "\tb", 16},
        {"a tab after a wide character", kUtf8, "ppppp", "大\tb", 8},
        {"a tab after a narrow ambiguous one", kUtf8, "", "●\tb", 8},
        {"a tab after another tab", kUtf8, "p", "\t\tb", 16},
    };
    for (const Case& c : cases) {
        Typing typing(c.decision, c.prompt);
        typing.type(c.typed + "\x7f");
        EXPECT_EQ(typing.cursorColumn(), c.after) << c.name;
        typing.type("\x7f");
        const int before = typing.cursorColumn();
        typing.type("z");
        EXPECT_EQ(typing.cursorColumn(), before + 1) << c.name << ": the next character where the cursor was";
    }
}

// In a window 30 columns wide, after the menu's prompt (ten columns), in xterm and in mlterm,
// which disagree where the cursor stands at a full row's pending wrap: every rub-out leaves the
// line as the game holds it, wherever it wrapped, and the cursor after it.
TEST(LineEditor, RubsOutAcrossTheRowsTheLineWrappedOnto) {
    const std::string menu = "您的选择：";
    struct Case {
        const char* name;
        Decision decision;
        std::string prompt;
        std::string typed;
        int erases;
        std::vector<std::string> rows;  // what is left
        int cursorRow;
        int cursorColumn;
    } const cases[] = {
        {"the first character of the second row", kUtf8, menu, std::string(21, 'a'), 1,
         {menu + std::string(20, 'a'), ""}, 1, 0},  // the row filled exactly: the next goes below
        {"on to the last of the first row", kUtf8, menu, std::string(21, 'a'), 2, {menu + std::string(19, 'a')}, 0, 29},
        {"the last of a row filled exactly", kUtf8, menu, std::string(20, 'a'), 1, {menu + std::string(19, 'a')}, 0, 29},
        {"a wide character that skipped the last column", kUtf8, menu, std::string(19, 'a') + "张", 1,
         {menu + std::string(19, 'a')}, 0, 29},
        {"a wide one after a row filled exactly", kUtf8, menu, std::string(20, 'a') + "张", 2,
         {menu + std::string(19, 'a')}, 0, 29},
        {"in GBK", kGbk, gbk(menu), std::string(19, 'a') + gbk("张三"), 1, {gbk(menu) + std::string(19, 'a'), gbk("张")},
         1, 2},
        {"an ambiguous one drawn wide that skipped the last column", {E::Utf8, W::Wide}, menu,
         std::string(19, 'a') + "●", 1, {menu + std::string(19, 'a')}, 0, 29},
        {"the third row filled exactly", kUtf8, menu, std::string(81, 'a'), 2,
         {menu + std::string(20, 'a'), std::string(30, 'a'), std::string(29, 'a')}, 2, 29},
        {"a tab that began a row", kUtf8, menu, std::string(20, 'a') + "x\t", 1,
         {menu + std::string(20, 'a'), "x"}, 1, 1},
    };
    for (const Variant variant : {Variant::Xterm, Variant::Mlterm}) {
        for (const Case& c : cases) {
            Typing typing(c.decision, c.prompt, 30, EditingKeys{}, variant, true);
            typing.type(c.typed + std::string(static_cast<std::size_t>(c.erases), '\x7f'));
            EXPECT_EQ(typing.rows(), c.rows) << c.name;
            EXPECT_EQ(typing.cursorRow(), c.cursorRow) << c.name;
            EXPECT_EQ(typing.cursorColumn(), c.cursorColumn) << c.name;
        }
    }
}

// The window's width changed under a line: drawn again after its prompt, the line's rub-outs
// count the new width from then on.
TEST(LineEditor, AfterAResizeTheLineIsDrawnAgainAndRubOutsCountTheNewWidth) {
    Typing typing(kUtf8, "您的选择：", 80, EditingKeys{}, Variant::Xterm, true);
    typing.type(std::string(25, 'a'));
    typing.resize(30);
    EXPECT_EQ(typing.rows(), (std::vector<std::string>{"您的选择：" + std::string(20, 'a'), std::string(5, 'a')}));
    typing.type(std::string(25, 'a') + "\x7f");  // 10 + 50 columns: the second row filled exactly, then one less
    EXPECT_EQ(typing.rows(), (std::vector<std::string>{"您的选择：" + std::string(20, 'a'), std::string(29, 'a')}));
    EXPECT_EQ(typing.cursorColumn(), 29);
}

// Lines typed ahead, or pasted, come in one read and are drawn once: as the keys left them.
TEST(LineEditor, WhatOneReadBroughtIsDrawnOnceAsTheKeysLeftIt) {
    Typing typing(kUtf8, "> ");
    EXPECT_EQ(typing.type("2\x7f" "3\n" "ab" + kLeft + "X", true), "3\n");
    EXPECT_EQ(typing.rows(), (std::vector<std::string>{"> 3", "aXb"}));
    EXPECT_EQ(typing.cursorColumn(), 2);
}

TEST(LineEditor, FollowsTheKeysOfTheMode) {
    EditingKeys keys;
    keys.erase = 0x08;  // ^H, as some terminals send
    keys.wordErase = -1;
    keys.echoControl = false;
    Typing controls(kUtf8, "", 80, keys);
    controls.editor().feed('a');
    for (const char c : std::string("b\x7f\x17" "c\x08")) controls.editor().feed(c);
    EXPECT_EQ(controls.editor().line(), "ab\x7f\x17") << "^H erases; DEL and ^W are text";

    keys.echo = false;
    Typing silent(kUtf8, "", 80, keys);
    EXPECT_EQ(silent.type("secret\x08\n"), "secre\n");
    EXPECT_EQ(silent.rows(), std::vector<std::string>{""});
    EXPECT_EQ(silent.cursorRow(), 0) << "nothing shown, not even the line end";
    keys.echoNewline = true;
    Typing newlines(kUtf8, "", 80, keys);
    newlines.type("secret\n");
    EXPECT_EQ(newlines.rows(), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(newlines.cursorRow(), 1) << "the line end shown";
}

// The kernel's line holds 4095 bytes before its end (its buffer of 4096 keeps one for the end).
TEST(LineEditor, ALineHoldsAtMostWhatTheKernelsDoesAndTakesItsEndAllTheSame) {
    Typing typing(kUtf8);
    const std::string full(4094, 'x');
    typing.type(full + "张yz", true);  // 张 no longer fits, y does, z not
    EXPECT_EQ(typing.editor().line(), full + "y");
    EXPECT_EQ(typing.bells(), 2);
    EXPECT_EQ(typing.type("\x7f\x7f" "ab\n", true), full.substr(1) + "ab\n");
}

// A terminal taken for GBK until the answers came speaks UTF-8: the line typed meanwhile is its
// bytes as UTF-8 from then on, drawn and rubbed out so, without a word to the editor.
TEST(LineEditor, ATerminalFoundToSpeakOtherwiseHasItsLineTakenApartAgain) {
    Typing typing({E::Gbk, W::Wide});
    typing.type("a\xE5\xBC\xA0");  // a张 in UTF-8, taken for GBK: a, a GBK character, a lead byte
    EXPECT_EQ(typing.editor().line(), "a\xE5\xBC") << "the lead byte waits for its trail";
    ASSERT_TRUE(typing.speech().change(kUtf8));
    typing.type("\x7f");  // the lead byte joins the line, where its bytes are 张: rubbed out whole
    EXPECT_EQ(typing.editor().line(), "a");
    EXPECT_EQ(typing.type("\n"), "a\n");
}

}  // namespace
