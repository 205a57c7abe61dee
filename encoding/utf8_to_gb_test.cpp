#include <gtest/gtest.h>

#include <string>

#include "encoding/utf8_to_gb.h"
#include "tests/support/gbk.h"

namespace {

std::string toGb(const std::string& utf8) {
    Utf8ToGb transcoder;
    std::string out;
    transcoder.feed(utf8, out);
    transcoder.finish(out);
    return out;
}

TEST(Utf8ToGb, ChineseAndSymbolsBecomeGbk) {
    EXPECT_EQ(toGb("张三 ●\n"), gbk("张三 ●\n"));
    EXPECT_EQ(toGb("3 4\n"), "3 4\n");
}

TEST(Utf8ToGb, InvalidBytesBecomeQuestionMarks) {
    EXPECT_EQ(toGb("a\x80" "b"), "a?b");                  // stray continuation
    EXPECT_EQ(toGb("\xC0\x80"), "??");                    // overlong
    EXPECT_EQ(toGb("\xED\xA0\x80"), "???");               // surrogate
    EXPECT_EQ(toGb("\xF5\x80"), "??");                    // beyond Unicode
    EXPECT_EQ(toGb("\xE4\xB8 x"), "?? x");                // cut short by a blank
    EXPECT_EQ(toGb("x\xE4\xB8"), "x??");                  // cut short by the end
}

TEST(Utf8ToGb, SplitAtEveryByteGivesTheSameText) {
    const std::string utf8 = "名字 ●\xE2\x94\x80\xF0\x9F\x98\x80 z\n";
    const std::string whole = toGb(utf8);
    for (std::size_t cut = 0; cut <= utf8.size(); ++cut) {
        Utf8ToGb transcoder;
        std::string out;
        transcoder.feed(utf8.substr(0, cut), out);
        transcoder.feed(utf8.substr(cut), out);
        transcoder.finish(out);
        EXPECT_EQ(out, whole) << "cut at " << cut;
    }
}

}  // namespace
