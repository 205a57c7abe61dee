#include <gtest/gtest.h>

#include "terminal/question/question.h"

namespace {

TEST(StartupQuestion, AsksAfterEachCharacterInTheLocalesEncoding) {
    EXPECT_EQ(questionFor(Encoding::Utf8).text, "\x1b" "7\x1b[6n\xE2\x97\x8F\x1b[6n");
    EXPECT_EQ(questionFor(Encoding::Gbk).text, "\x1b" "7\x1b[6n\xA1\xF1\x1b[6n");
    EXPECT_EQ(questionFor(Encoding::Unnamed).text, "\x1b" "7\x1b[6n\xC3\xA4\x1b[6n\xE2\x97\x8F\x1b[6n");
    EXPECT_EQ(questionFor(Encoding::Utf8).answers, 2);
    EXPECT_EQ(questionFor(Encoding::Unnamed).answers, 3);
}

TEST(StartupQuestion, TheAnswersDecide) {
    using E = Encoding;
    using W = AmbiguousWidth;
    struct Case {
        const char* name;
        Encoding locale;
        std::vector<CursorPosition> answers;
        Decision expected;
    } const cases[] = {
        {"UTF-8, one column", E::Utf8, {{4, 9}, {4, 10}}, {E::Utf8, W::Narrow}},
        {"UTF-8, two columns", E::Utf8, {{4, 9}, {4, 11}}, {E::Utf8, W::Wide}},
        {"UTF-8, no answer: padded", E::Utf8, {}, {E::Utf8, W::Narrow}},
        {"UTF-8, one answer only", E::Utf8, {{4, 9}}, {E::Utf8, W::Narrow}},
        {"UTF-8, the line wrapped", E::Utf8, {{4, 80}, {5, 2}}, {E::Utf8, W::Narrow}},
        {"GBK, one column: padded", E::Gbk, {{1, 1}, {1, 2}}, {E::Gbk, W::Narrow}},
        {"GBK, two columns", E::Gbk, {{1, 1}, {1, 3}}, {E::Gbk, W::Wide}},
        {"GBK, no answer: as it is", E::Gbk, {}, {E::Gbk, W::Wide}},
        {"no codeset, a UTF-8 terminal", E::Unnamed, {{2, 5}, {2, 6}, {2, 8}}, {E::Utf8, W::Wide}},
        {"no codeset, UTF-8, ● unanswered", E::Unnamed, {{2, 5}, {2, 6}}, {E::Utf8, W::Narrow}},
        {"no codeset, ä took two columns", E::Unnamed, {{2, 5}, {2, 7}, {2, 8}}, {E::Gbk, W::Wide}},
        {"no codeset, no answer", E::Unnamed, {}, {E::Gbk, W::Wide}},
    };
    for (const Case& c : cases) {
        const Decision decision = decide(c.locale, c.answers);
        EXPECT_EQ(decision.encoding, c.expected.encoding) << c.name;
        EXPECT_EQ(decision.width, c.expected.width) << c.name;
    }
}

}  // namespace
