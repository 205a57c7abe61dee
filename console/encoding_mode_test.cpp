/*
 * Runs a table of locale settings through encodingFromLocale, passing the values directly so that
 * the result does not depend on the environment the test runs in.
 */
#include <gtest/gtest.h>

#include "console/encoding_mode.h"

namespace {

struct ModeCase {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    Encoding expected;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    // Keeps an unset variable apart from an empty one in the failure text, and avoids building a
    // string from a null pointer.
    const auto show = [](const char* v) { return v ? std::string("\"") + v + "\"" : std::string("unset"); };
    *os << "LC_ALL=" << show(c.lcAll) << " LC_CTYPE=" << show(c.lcCtype) << " LANG=" << show(c.lang);
}

class EncodingFromLocale : public ::testing::TestWithParam<ModeCase> {};

TEST_P(EncodingFromLocale, PicksTheMode) {
    EXPECT_EQ(encodingFromLocale(GetParam().lcAll, GetParam().lcCtype, GetParam().lang),
              GetParam().expected);
}

// C or POSIX in LC_ALL wins over a UTF-8 LANG, while an empty LC_ALL gives way to the next
// variable. A bare UTF-8 has no dot and so counts as GBK, and utf8x shows that the whole codeset
// must match, not just its beginning.
INSTANTIATE_TEST_SUITE_P(
    Variables, EncodingFromLocale,
    ::testing::Values(ModeCase{nullptr, nullptr, nullptr, Encoding::Gbk},
                      ModeCase{nullptr, nullptr, "C.UTF-8", Encoding::Utf8},
                      ModeCase{nullptr, nullptr, "en_US.utf8", Encoding::Utf8},
                      ModeCase{nullptr, nullptr, "zh_CN.Utf_8@pinyin", Encoding::Utf8},
                      ModeCase{nullptr, nullptr, "xx_YY.UTF-8", Encoding::Utf8},  // not generated
                      ModeCase{nullptr, nullptr, "zh_CN.GBK", Encoding::Gbk},
                      ModeCase{nullptr, nullptr, "zh_CN.GB18030", Encoding::Gbk},
                      ModeCase{nullptr, nullptr, "UTF-8", Encoding::Gbk},  // no codeset part
                      ModeCase{"C", nullptr, "C.UTF-8", Encoding::Gbk},
                      ModeCase{"POSIX", "C.UTF-8", "C.UTF-8", Encoding::Gbk},
                      ModeCase{"", "C.UTF-8", "C", Encoding::Utf8},
                      ModeCase{"", "", "de_DE.UTF-8", Encoding::Utf8},
                      ModeCase{nullptr, "zh_CN.GBK", "C.UTF-8", Encoding::Gbk},
                      ModeCase{"C.UTF-8", "zh_CN.GBK", "C", Encoding::Utf8},
                      ModeCase{nullptr, nullptr, "en_US.utf8x", Encoding::Gbk}));

}  // namespace
