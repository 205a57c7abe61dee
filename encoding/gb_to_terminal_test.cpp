// The game's text as a UTF-8 terminal gets it, and as a GBK terminal that draws ambiguous
// characters one column wide gets it: padded alike.
#include <gtest/gtest.h>

#include <string>

#include "encoding/gb_to_terminal.h"
#include "tests/support/gbk.h"

namespace {

std::string toUtf8(const std::string& gb) {
    GbToUtf8 transcoder(AmbiguousWidth::Narrow);
    std::string out;
    transcoder.feed(gb, out);
    transcoder.finish(out);
    return out;
}

struct PadCase {
    const char* name;
    std::string gb;
    std::string utf8;
};

void PrintTo(const PadCase& c, std::ostream* os) { *os << c.name; }

class GbToUtf8Padding : public ::testing::TestWithParam<PadCase> {};

TEST_P(GbToUtf8Padding, WritesTheCharacterAndItsSecondColumn) {
    EXPECT_EQ(toUtf8(GetParam().gb), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, GbToUtf8Padding,
    ::testing::Values(
        PadCase{"Ascii", "Your (x): 12\n\x1b[H", "Your (x): 12\n\x1b[H"},
        // Padded only where a board's stroke follows on the line: every square keeps its two
        // columns, and nothing else gets a blank inside it.
        PadCase{"DiscsInABoardRow", gbk("│●│○│"), "│ ● │ ○ │"},
        PadCase{"DiscsInText", gbk("(●)○\n"), "(●)○\n"},
        PadCase{"ANameOnTheRanking", gbk("1.xéY 5\n"), "1.xéY 5\n"},
        PadCase{"TheCountsBesideTheBoard", gbk("│⒋│      Your (●): 2\n"), "│ ⒋ │      Your (●): 2\n"},
        PadCase{"ALineEndEndsTheRow", gbk("●\n│"), "●\n│"},
        PadCase{"ACarriageReturnEndsTheRow", gbk("●\r│"), "●\r│"},
        PadCase{"TheClearEndsTheRow", gbk("●\x1b[H\x1b[2J│"), "●\x1b[H\x1b[2J│"},
        PadCase{"EmptySquareIsWide", gbk("　│"), "　│"},
        PadCase{"StrokesThatContinueRight", gbk("─┌┬├┼└┴"), "──┌─┬─├─┼─└─┴"},
        PadCase{"RightEdgesAndBars", gbk("┐┤┘│"), "┐ ┤ ┘ │"},
        PadCase{"CornerLabelAndNumbers", gbk("│□│⒈│⒏│"), "│ □ │ ⒈ │ ⒏ │"},
        PadCase{"ChineseIsWide", gbk("黑白棋人机对战"), "黑白棋人机对战"},
        PadCase{"FullWidthPunctuationIsWide", gbk("！：（）"), "！：（）"},
        PadCase{"TopBorder", gbk("　┌─┬─┐"), "　┌───┬───┐"},
        PadCase{"InvalidSingleBytes", std::string("a\x80" "b\xFF" "c"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c"},
        PadCase{"InvalidBytesInABoardRow", std::string("\x80") + gbk("│"), "\xEF\xBF\xBD \xE2\x94\x82"},
        PadCase{"BadTrailByteIsDecodedAgain", std::string("\x81 x"), "\xEF\xBF\xBD x"},
        PadCase{"LeadByteAtTheEnd", std::string("x\xA1"), "x\xEF\xBF\xBD"},
        PadCase{"BrokenFourByteSequence", std::string("\x81\x30\x20"), "\xEF\xBF\xBD" "0 "}));

TEST(GbToUtf8, AWideAmbiguousTerminalGetsNoPadding) {
    GbToUtf8 transcoder(AmbiguousWidth::Wide);
    std::string out;
    transcoder.feed(gbk("　┌─┬─┐│●○□⒈黑 ok"), out);
    EXPECT_EQ(out, "　┌─┬─┐│●○□⒈黑 ok");
}

// A split never changes a character, wherever it falls; nor the padding, where there is none to
// give (a terminal that draws ambiguous characters wide, a line without the board's strokes).
// (The game writes each board line whole in one piece.)
TEST(GbToUtf8, SplitAtEveryByteGivesTheSameText) {
    const struct {
        AmbiguousWidth ambiguous;
        std::string gb;
    } cases[] = {
        {AmbiguousWidth::Wide, gbk("　　│⒋│●○　┼─ 新记录！") + std::string("\x81\x30\x89\x38" "end")},
        {AmbiguousWidth::Narrow, gbk("新记录！● é ") + std::string("\x81\x30\x89\x38" "end")},
    };
    for (const auto& c : cases) {
        GbToUtf8 all(c.ambiguous);
        std::string whole;
        all.feed(c.gb, whole);
        all.finish(whole);
        for (std::size_t cut = 0; cut <= c.gb.size(); ++cut) {
            GbToUtf8 transcoder(c.ambiguous);
            std::string out;
            transcoder.feed(c.gb.substr(0, cut), out);
            transcoder.feed(c.gb.substr(cut), out);
            transcoder.finish(out);
            EXPECT_EQ(out, whole) << "cut at " << cut;
        }
    }
}

TEST(GbToUtf8, ALeadByteWaitsForItsTrail) {
    GbToUtf8 transcoder(AmbiguousWidth::Narrow);
    std::string out;
    transcoder.feed("ok\xA1", out);
    EXPECT_EQ(out, "ok");
    transcoder.feed("\xF1", out);
    EXPECT_EQ(out, "ok●");
}

TEST(PaddedGb, PadsWhatIsNotWideInGbkAndPassesEveryByte) {
    struct Case {
        std::string gb;
        std::string padded;
    } const cases[] = {
        {"Your (x): 12\n\x1b[H", "Your (x): 12\n\x1b[H"},
        {gbk("●○□⒈"), gbk("●○□⒈")},  // nothing after them has to line up
        {gbk("│●│○│□│⒈│"), gbk("│ ● │ ○ │ □ │ ⒈ │")},
        {gbk("x") + gbk("é") + "Y 5\n", gbk("xéY 5\n")},
        {gbk("　┌─┬─┐"), gbk("　┌───┬───┐")},
        {gbk("黑白棋！　"), gbk("黑白棋！　")},
        // A line end, a carriage return or an escape (the clear) ends the row: nothing before
        // it lines up with a stroke after it.
        {gbk("●\n│○\r│□\x1b[H\x1b[2J│"), gbk("●\n│○\r│□\x1b[H\x1b[2J│")},
        {std::string("a\x80" "b\xFF" "c\x81 "), std::string("a\x80" "b\xFF" "c\x81 ")},
    };
    for (const Case& c : cases) {
        PaddedGb padder;
        std::string out;
        padder.feed(c.gb, out);
        padder.finish(out);
        EXPECT_EQ(out, c.padded) << c.gb;
    }
}

TEST(PaddedGb, ACharacterCutBetweenTwoFeedsIsPaddedOnce) {
    const std::string disc = gbk("●");
    PaddedGb padder;
    std::string out;
    padder.feed(disc.substr(0, 1), out);
    EXPECT_EQ(out, "");
    padder.feed(disc.substr(1) + gbk("│"), out);
    EXPECT_EQ(out, disc + " " + gbk("│"));
    padder.feed("\xA1", out);
    padder.finish(out);
    EXPECT_EQ(out, disc + " " + gbk("│") + "\xA1");
}

}  // namespace
