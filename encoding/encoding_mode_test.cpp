/*
 * Checks encodingFromLocale against a table whose rows hold the three variables and the expected
 * Encoding. The values go in as arguments, so the environment of the test process plays no part.
 * The rows cover codeset spelling, bare codeset names and which variable wins.
 */
#include <gtest/gtest.h>

#include "encoding/encoding_mode.h"

namespace {

// nullptr stands for an unset variable and "" for one set to nothing; both make the search move on
// to the next variable.
struct ModeCase {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    Encoding expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of ModeCase.
void PrintTo(const ModeCase& c, std::ostream* os) {
    // Building a string from a null pointer is undefined, so null becomes the word "unset"; the
    // quotes keep an empty value visible.
    const auto show = [](const char* v) { return v ? std::string("\"") + v + "\"" : std::string("unset"); };
    *os << "LC_ALL=" << show(c.lcAll) << " LC_CTYPE=" << show(c.lcCtype) << " LANG=" << show(c.lang);
}

class EncodingFromLocale : public ::testing::TestWithParam<ModeCase> {};

TEST_P(EncodingFromLocale, PicksTheMode) {
    EXPECT_EQ(encodingFromLocale(GetParam().lcAll, GetParam().lcCtype, GetParam().lang),
              GetParam().expected);
}

// In the rows on precedence, "C" in LC_ALL beats "C.UTF-8" in LANG and gives Unnamed, while an
// empty LC_ALL lets LC_CTYPE decide. "en_US.utf8x" shows that the whole codeset must match, not
// just its beginning.
INSTANTIATE_TEST_SUITE_P(
    Variables, EncodingFromLocale,
    ::testing::Values(ModeCase{nullptr, nullptr, nullptr, Encoding::Unnamed},
                      ModeCase{nullptr, nullptr, "C.UTF-8", Encoding::Utf8},
                      ModeCase{nullptr, nullptr, "en_US.utf8", Encoding::Utf8},
                      ModeCase{nullptr, nullptr, "zh_CN.Utf_8@pinyin", Encoding::Utf8},
                      ModeCase{nullptr, nullptr, "xx_YY.UTF-8", Encoding::Utf8},  // not generated
                      ModeCase{nullptr, nullptr, "zh_CN.GBK", Encoding::Gbk},
                      ModeCase{nullptr, nullptr, "zh_CN.GB18030", Encoding::Gbk},
                      ModeCase{nullptr, nullptr, "zh_CN.gb2312", Encoding::Gbk},
                      ModeCase{nullptr, nullptr, "zh_CN.CP936", Encoding::Gbk},
                      ModeCase{nullptr, nullptr, "zh_CN.EUC-CN", Encoding::Gbk},
                      ModeCase{nullptr, nullptr, "de_DE.ISO-8859-1", Encoding::Unnamed},
                      // A value that is itself a codeset name counts as that codeset.
                      ModeCase{nullptr, "UTF-8", nullptr, Encoding::Utf8},
                      ModeCase{nullptr, nullptr, "utf8", Encoding::Utf8},
                      ModeCase{"GB18030", nullptr, nullptr, Encoding::Gbk},
                      ModeCase{nullptr, "GBK@x", nullptr, Encoding::Gbk},
                      ModeCase{"C", nullptr, "C.UTF-8", Encoding::Unnamed},
                      ModeCase{"POSIX", "C.UTF-8", "C.UTF-8", Encoding::Unnamed},
                      ModeCase{"", "C.UTF-8", "C", Encoding::Utf8},
                      ModeCase{"", "", "de_DE.UTF-8", Encoding::Utf8},
                      ModeCase{nullptr, "zh_CN.GBK", "C.UTF-8", Encoding::Gbk},
                      ModeCase{"C.UTF-8", "zh_CN.GBK", "C", Encoding::Utf8},
                      ModeCase{nullptr, nullptr, "en_US.utf8x", Encoding::Unnamed},
                      ModeCase{nullptr, nullptr, "en_US", Encoding::Unnamed}));

}  // namespace
