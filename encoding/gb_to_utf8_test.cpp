/*
 * Feeds GBK text to a GbToUtf8 and compares what comes out with UTF-8 strings written out by hand.
 * The table cases go through toUtf8, which feeds a text in one piece and finishes it; the later
 * tests build their own transcoder, to choose the width, cut the input or look at the output
 * between two feeds.
 */
#include <gtest/gtest.h>

#include <string>

#include "encoding/gb_to_utf8.h"
#include "tests/support/gbk.h"

namespace {

// Each call has a new transcoder, so nothing held from one text reaches the next. Without finish,
// the \xA1 of "x\xA1" would stay pending and never show in the result.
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

// gtest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const PadCase& c, std::ostream* os) { *os << c.name; }

class GbToUtf8Padding : public ::testing::TestWithParam<PadCase> {};

TEST_P(GbToUtf8Padding, WritesTheCharacterAndItsSecondColumn) {
    EXPECT_EQ(toUtf8(GetParam().gb), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, GbToUtf8Padding,
    ::testing::Values(
        PadCase{"Ascii", "Your (x): 12\n\x1b[H", "Your (x): 12\n\x1b[H"},
        PadCase{"Discs", gbk("●○"), "● ○ "},
        PadCase{"EmptySquareIsWide", gbk("　"), "　"},
        PadCase{"StrokesThatContinueRight", gbk("─┌┬├┼└┴"), "──┌─┬─├─┼─└─┴─"},
        PadCase{"RightEdgesAndBars", gbk("┐┤┘│"), "┐ ┤ ┘ │ "},
        PadCase{"CornerLabelAndNumbers", gbk("□⒈⒏"), "□ ⒈ ⒏ "},
        PadCase{"ChineseIsWide", gbk("黑白棋人机对战"), "黑白棋人机对战"},
        PadCase{"FullWidthPunctuationIsWide", gbk("！：（）"), "！：（）"},
        PadCase{"TopBorder", gbk("　┌─┬─┐"), "　┌───┬───┐ "},
        PadCase{"InvalidSingleBytes", std::string("a\x80" "b\xFF" "c"), "a\xEF\xBF\xBD b\xEF\xBF\xBD c"},
        PadCase{"BadTrailByteIsDecodedAgain", std::string("\x81 x"), "\xEF\xBF\xBD  x"},
        PadCase{"LeadByteAtTheEnd", std::string("x\xA1"), "x\xEF\xBF\xBD "},
        PadCase{"BrokenFourByteSequence", std::string("\x81\x30\x20"), "\xEF\xBF\xBD 0 "}));

TEST(GbToUtf8, AWideAmbiguousTerminalGetsNoPadding) {
    GbToUtf8 transcoder(AmbiguousWidth::Wide);
    std::string out;
    transcoder.feed(gbk("　┌─┬─┐│●○□⒈黑 ok"), out);
    EXPECT_EQ(out, "　┌─┬─┐│●○□⒈黑 ok");
}

TEST(GbToUtf8, SplitAtEveryByteGivesTheSameText) {
    const std::string gb = gbk("　　│⒋│●○　┼─ 新记录！") + std::string("\x81\x30\x89\x38" "end");
    const std::string whole = toUtf8(gb);
    // Both ends are included, so either feed may be empty; a cut inside the four-byte form leaves
    // one to three of its bytes pending.
    for (std::size_t cut = 0; cut <= gb.size(); ++cut) {
        GbToUtf8 transcoder(AmbiguousWidth::Narrow);
        std::string out;
        transcoder.feed(gb.substr(0, cut), out);
        transcoder.feed(gb.substr(cut), out);
        transcoder.finish(out);
        EXPECT_EQ(out, whole) << "cut at " << cut;
    }
}

TEST(GbToUtf8, ALeadByteWaitsForItsTrail) {
    GbToUtf8 transcoder(AmbiguousWidth::Narrow);
    std::string out;
    // \xA1 opens a two-byte character and finish is not called, so it is held until \xF1 completes
    // ●.
    transcoder.feed("ok\xA1", out);
    EXPECT_EQ(out, "ok");
    transcoder.feed("\xF1", out);
    EXPECT_EQ(out, "ok● ");
}

}  // namespace
