#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "terminal/question/question.h"

namespace {

constexpr char kDiscUtf8[] = "\xE2\x97\x8F\x1b[6n";
constexpr char kDiscGbk[] = "\xA1\xF1\x1b[6n";

TEST(StartupQuestion, TheFirstRoundAsksAroundTheDiscOrAroundAUmlautWhereTheLocaleNamesNoCodeset) {
    EXPECT_EQ(firstRound(Encoding::Utf8).text, std::string("\x1b" "7\x1b[6n") + kDiscUtf8);
    EXPECT_EQ(firstRound(Encoding::Gbk).text, std::string("\x1b" "7\x1b[6n") + kDiscGbk);
    EXPECT_EQ(firstRound(Encoding::Unnamed).text, "\x1b" "7\x1b[6n\xC3\xA4\x1b[6n");
    for (const Encoding locale : {Encoding::Utf8, Encoding::Gbk, Encoding::Unnamed}) {
        EXPECT_EQ(firstRound(locale).answers, 2);
    }
}

TEST(StartupQuestion, WhereTheLocaleNamesNoCodesetTheDiscFollowsInTheEncodingTheUmlautShowed) {
    const std::vector<CursorPosition> utf8Terminal{{2, 5}, {2, 6}};
    const std::vector<CursorPosition> gbkTerminal{{2, 5}, {2, 7}};
    ASSERT_TRUE(nextRound(Encoding::Unnamed, utf8Terminal));
    EXPECT_EQ(nextRound(Encoding::Unnamed, utf8Terminal)->text, kDiscUtf8);
    ASSERT_TRUE(nextRound(Encoding::Unnamed, gbkTerminal));
    EXPECT_EQ(nextRound(Encoding::Unnamed, gbkTerminal)->text, kDiscGbk);
    EXPECT_EQ(nextRound(Encoding::Unnamed, gbkTerminal)->answers, 1);
    // The disc's round is the last, and a named locale has no second round.
    EXPECT_FALSE(nextRound(Encoding::Unnamed, {{2, 5}, {2, 7}, {2, 8}}));
    EXPECT_FALSE(nextRound(Encoding::Utf8, utf8Terminal));
    EXPECT_FALSE(nextRound(Encoding::Gbk, gbkTerminal));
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
        {"no codeset, GBK, ● one column: padded", E::Unnamed, {{2, 5}, {2, 7}, {2, 8}}, {E::Gbk, W::Narrow}},
        {"no codeset, GBK, ● two columns", E::Unnamed, {{2, 5}, {2, 7}, {2, 9}}, {E::Gbk, W::Wide}},
        {"no codeset, GBK, ● unanswered", E::Unnamed, {{2, 5}, {2, 7}}, {E::Gbk, W::Wide}},
        {"no codeset, no answer", E::Unnamed, {}, {E::Gbk, W::Wide}},
    };
    for (const Case& c : cases) {
        const Decision decision = decide(c.locale, c.answers);
        EXPECT_EQ(decision.encoding, c.expected.encoding) << c.name;
        EXPECT_EQ(decision.width, c.expected.width) << c.name;
    }
}

// A terminal whose cursor each round's character moves by `columns`, answering the first
// `answeredRounds` rounds.
class ScriptedTerminal {
public:
    ScriptedTerminal(std::vector<int> columns, std::size_t answeredRounds)
        : columns_(std::move(columns)), answeredRounds_(answeredRounds) {}

    std::vector<std::string> written;

    std::vector<CursorPosition> await(int count) {
        std::vector<CursorPosition> answers;
        if (round_ < answeredRounds_) {
            if (count == 2) answers.push_back({3, col_});  // the position before the character
            col_ += columns_.at(round_);
            answers.push_back({3, col_});
        }
        ++round_;
        return answers;
    }

private:
    std::vector<int> columns_;
    std::size_t answeredRounds_;
    int col_ = 10;
    std::size_t round_ = 0;
};

TEST(StartupQuestion, AskedInRoundsTheWidthOfTheDiscIsMeasuredInTheTerminalsOwnEncoding) {
    struct Case {
        const char* name;
        Encoding locale;
        std::vector<int> columns;
        std::size_t answeredRounds;
        std::vector<std::string> written;  // but for the erase, which always comes last
        int reports;
        Decision expected;
    } const cases[] = {
        {"UTF-8 locale", Encoding::Utf8, {2}, 99, {firstRound(Encoding::Utf8).text}, 2,
         {Encoding::Utf8, AmbiguousWidth::Wide}},
        {"no codeset, a UTF-8 terminal", Encoding::Unnamed, {1, 1}, 99,
         {firstRound(Encoding::Unnamed).text, kDiscUtf8}, 3, {Encoding::Utf8, AmbiguousWidth::Narrow}},
        {"no codeset, a narrow GBK terminal", Encoding::Unnamed, {2, 1}, 99,
         {firstRound(Encoding::Unnamed).text, kDiscGbk}, 3, {Encoding::Gbk, AmbiguousWidth::Narrow}},
        {"no codeset, a wide GBK terminal", Encoding::Unnamed, {2, 2}, 99,
         {firstRound(Encoding::Unnamed).text, kDiscGbk}, 3, {Encoding::Gbk, AmbiguousWidth::Wide}},
        {"no codeset, no answer: no second round", Encoding::Unnamed, {2, 2}, 0,
         {firstRound(Encoding::Unnamed).text}, 2, {Encoding::Gbk, AmbiguousWidth::Wide}},
    };
    for (const Case& c : cases) {
        ScriptedTerminal terminal(c.columns, c.answeredRounds);
        CursorReportFilter reports;
        const Decision decision = askInRounds(
            c.locale, reports, [&](std::string_view text) { terminal.written.emplace_back(text); },
            [&](int count) { return terminal.await(count); });
        std::vector<std::string> expected = c.written;
        expected.emplace_back(QUESTION_ERASE);
        EXPECT_EQ(terminal.written, expected) << c.name;
        EXPECT_EQ(reports.owed(), c.reports) << c.name;
        EXPECT_EQ(decision.encoding, c.expected.encoding) << c.name;
        EXPECT_EQ(decision.width, c.expected.width) << c.name;
    }
}

}  // namespace
