#include <gtest/gtest.h>

#include <string>

#include "encoding/gb_to_terminal.h"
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

// Score.txt holds GBK alone, the same bytes on every system, that read back as what was typed:
// a character GBK lacks is "?" (no GB18030 four-byte form, which a GBK reader cannot show), and
// so is the euro, which code page 936 has as a single byte.
TEST(Utf8ToGb, WhatGbkLacksIsAQuestionMark) {
    EXPECT_EQ(toGb("x\xC3\xA4y"), "x?y");                      // ä
    EXPECT_EQ(toGb("\xF0\x9F\x98\x80!"), "?!");                 // an emoji
    EXPECT_EQ(toGb("\xE2\x82\xAC"), "?");                       // €
    EXPECT_EQ(toGb("\xC3\xA9\xC3\xBC"), "\xA8\xA6\xA8\xB9");   // é ü, which GBK has
}

TEST(Utf8ToGb, EveryCharacterBecomesTwoGbkBytesThatReadBackAsItOrAQuestionMark) {
    GbToUtf8 back(AmbiguousWidth::Wide);  // no padding
    int kept = 0;
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string utf8;
        if (c < 0x800) {
            utf8 = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        } else {
            utf8 = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
        }
        const std::string gb = toGb(utf8);
        if (gb == "?") continue;
        ++kept;
        ASSERT_EQ(gb.size(), 2u) << "U+" << std::hex << static_cast<unsigned>(c);
        const auto lead = static_cast<unsigned char>(gb[0]);
        const auto trail = static_cast<unsigned char>(gb[1]);
        ASSERT_TRUE(lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail != 0x7F && trail <= 0xFE)
            << "U+" << std::hex << static_cast<unsigned>(c) << " is no GBK code";
        std::string shown;
        back.feed(gb, shown);
        ASSERT_EQ(shown, utf8) << "U+" << std::hex << static_cast<unsigned>(c) << " reads back otherwise";
    }
    EXPECT_GT(kept, 21000) << "GBK has some 21,886 characters";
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
