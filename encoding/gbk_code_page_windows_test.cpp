// Characters outside GBK on Windows, which converts with code page 936: a typed character with
// no GBK form reads as "?", and a GB18030 four-byte form (a name from another system's
// Score.txt) has no Unicode here and shows as replacement characters, never as a control.
#include <gtest/gtest.h>

#include <string>

#include "encoding/gb_to_terminal.h"
#include "encoding/utf8_to_gb.h"

namespace {

TEST(GbkCodePage, CharactersOutsideGbkReadAsQuestionMarks) {
    Utf8ToGb toGb;
    std::string gb;
    toGb.feed("a\xC3\x9F" "b", gb);  // U+00DF
    toGb.finish(gb);
    EXPECT_EQ(gb, "a?b");
}

TEST(GbkCodePage, FourByteFormsAreReplaced) {
    GbToUtf8 toUtf8(AmbiguousWidth::Narrow);
    std::string utf8;
    toUtf8.feed(std::string("a\x81\x30\x83\x37" "b"), utf8);  // U+009B in GB18030
    toUtf8.finish(utf8);
    EXPECT_EQ(utf8, "a\xEF\xBF\xBD" "0\xEF\xBF\xBD" "7b");
}

}  // namespace
