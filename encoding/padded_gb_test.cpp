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
        {gbk("●○□⒈"), gbk("● ○ □ ⒈ ")},
        {gbk("　┌─┬─┐"), gbk("　┌───┬───┐ ")},
        {gbk("黑白棋！　"), gbk("黑白棋！　")},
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
    padder.feed(disc.substr(1), out);
    EXPECT_EQ(out, disc + " ");
    padder.feed("\xA1", out);
    padder.finish(out);
    EXPECT_EQ(out, disc + " \xA1");
}

}  // namespace
