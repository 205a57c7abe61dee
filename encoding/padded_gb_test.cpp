#include <gtest/gtest.h>

#include <string>

#include "encoding/padded_gb.h"
#include "tests/support/gbk.h"

namespace {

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
