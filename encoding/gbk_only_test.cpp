#include <gtest/gtest.h>

#include <string>

#include "encoding/gbk_only.h"
#include "tests/support/gbk.h"

namespace {

struct Kept {
    const char* what;
    std::string bytes;
    std::string kept;
};

// Whatever came in, what stays is GBK: the characters it has as they were, one "?" for each it
// lacks, and one for each byte that starts no character.
TEST(GbkOnly, WhatGbkLacksIsAQuestionMarkAndTheRestIsKept) {
    const Kept cases[] = {
        {"ASCII", "Bob", "Bob"},
        {"Chinese", gbk("张三"), gbk("张三")},
        {"GBK's own extension", "\x81z", "\x81z"},
        {"bytes no encoding starts with", "\xFF\xFE", "??"},
        {"a lead byte at the end", "a\xD6", "a?"},
        {"a lead byte before one that follows none", "\xD6\x7F" "x", "?\x7F" "x"},
        {"a four-byte GB18030 form (\xC3\xA4)", "x\x81\x30\x8A\x31y", "x?y"},
        {"code page 936's one-byte euro", "\x80", "?"},
    };
    for (const Kept& c : cases) EXPECT_EQ(gbkOnly(c.bytes), c.kept) << c.what;
}

// A name cut at its limit keeps no character in part.
TEST(GbkOnly, ACutEndsWhereACharacterEnds) {
    const struct {
        const char* what;
        std::string cut;
        std::size_t whole;
    } cases[] = {
        {"whole characters", gbk("中中"), 4},
        {"the second byte of a character cut off", "ab\xD6", 2},
        {"a four-byte form cut off", "a\x81\x30\x8A", 1},
        {"a byte that starts none counts as one", "\xFF" "a", 2},
        {"a character that ends at the cut", "a" + gbk("中"), 3},
    };
    for (const auto& c : cases) EXPECT_EQ(wholeGbCharacters(c.cut), c.whole) << c.what;
}

}  // namespace
