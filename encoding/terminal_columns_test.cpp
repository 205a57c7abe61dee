#include <gtest/gtest.h>

#include <string>

#include "encoding/terminal_columns.h"
#include "tests/support/gbk.h"

namespace {

// Only what Unicode leaves to the terminal takes its measured width: ä, ö, ñ (in a name an
// older game wrote) are one column in every terminal, é and ● two where ambiguous ones are wide.
TEST(TerminalColumns, OnlyAmbiguousCharactersTakeTheMeasuredWidth) {
    struct {
        const char* text;
        AmbiguousWidth ambiguous;
        int columns;
    } const cases[] = {
        {"\xC3\xA4\xC3\xB6\xC3\xB1", AmbiguousWidth::Wide, 3},  // äöñ
        {"\xC3\xA9", AmbiguousWidth::Wide, 2},                  // é
        {"\xC3\xA9", AmbiguousWidth::Narrow, 1},
        {"\xE2\x97\x8F", AmbiguousWidth::Wide, 2},              // ●
        {"\xE5\xBC\xA0", AmbiguousWidth::Narrow, 2},            // 张
        // Characters that take no column of their own take none: a combining accent, a
        // zero-width joiner, a variation selector.
        {"e\xCC\x81" "a\xE2\x80\x8D" "b\xEF\xB8\x8F", AmbiguousWidth::Wide, 3},
    };
    for (const auto& c : cases) {
        TerminalColumns columns(Encoding::Utf8, c.ambiguous);
        EXPECT_EQ(columns.columnAfter(c.text, 0), c.columns) << c.text;
    }
}

// What Score.txt can keep: a character GBK has, or a byte read (and shown) as "?".
TEST(TerminalColumns, KeepsWhatGbkHasAndWhatReadsAsAQuestionMark) {
    struct {
        const char* what;
        Encoding encoding;
        std::string character;
        bool keepable;
    } const cases[] = {
        {"a Chinese character", Encoding::Utf8, "\xE5\xBC\xA0", true},
        {"é, which GBK has", Encoding::Utf8, "\xC3\xA9", true},
        {"ä, which it lacks", Encoding::Utf8, "\xC3\xA4", false},
        {"an emoji", Encoding::Utf8, "\xF0\x9F\x98\x80", false},
        {"the euro, one byte in code page 936", Encoding::Utf8, "\xE2\x82\xAC", false},
        {"a C1 control, read as ?", Encoding::Utf8, "\xC2\x9B", true},
        {"a byte that is no UTF-8, read as ?", Encoding::Utf8, "\xFF", true},
        {"ASCII", Encoding::Utf8, "a", true},
        {"a GBK character", Encoding::Gbk, gbk("张"), true},
        {"a GB18030 four-byte form", Encoding::Gbk, "\x81\x30\x8A\x31", false},
    };
    for (const auto& c : cases) {
        TerminalColumns columns(c.encoding, AmbiguousWidth::Narrow);
        EXPECT_EQ(columns.keepable(c.character), c.keepable) << c.what;
    }
}

}  // namespace
