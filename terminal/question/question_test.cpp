/*
 * Checks how the start-up question is worded, how cursor positions are turned into an encoding and
 * a width, and how the whole exchange runs. The first two tests drive StartupQuestion by hand:
 * firstRound opens it, take feeds it one position at a time, and owed counts the answers
 * outstanding. The third gives decide complete answer lists, with no question object between. The
 * last joins these steps through askInRounds, with ScriptedTerminal standing in for the terminal's
 * replies.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "terminal/question/question.h"

namespace {

// Each round: the cursor saved and asked for, the character, asked again, put back, the line
// erased from there.
std::string round(const std::string& character) { return "\x1b" "7\x1b[6n" + character + "\x1b[6n\x1b" "8\x1b[K"; }
const std::string kDiscUtf8 = round("\xE2\x97\x8F");
const std::string kDiscGbk = round("\xA1\xF1");
// These two bytes are one ä in UTF-8 but a single double-width character in GBK, so how far the
// cursor moves tells the two encodings apart.
const std::string kUmlaut = round("\xC3\xA4");

TEST(StartupQuestion, TheFirstRoundAsksAroundTheDiscOrAroundAUmlautWhereTheLocaleNamesNoCodeset) {
    EXPECT_EQ(StartupQuestion(Encoding::Utf8).firstRound().text, kDiscUtf8);
    EXPECT_EQ(StartupQuestion(Encoding::Gbk).firstRound().text, kDiscGbk);
    EXPECT_EQ(StartupQuestion(Encoding::Unnamed).firstRound().text, kUmlaut);
    for (const Encoding locale : {Encoding::Utf8, Encoding::Gbk, Encoding::Unnamed}) {
        StartupQuestion question(locale);
        // Two, because a round asks for the position before and after its character: the width is
        // the difference.
        EXPECT_EQ(question.firstRound().answers, 2);
        EXPECT_EQ(question.owed(), 2);
    }
}

TEST(StartupQuestion, WhereTheLocaleNamesNoCodesetTheDiscFollowsInTheEncodingTheUmlautShowed) {
    struct Case {
        const char* name;
        std::vector<CursorPosition> umlaut;
        std::string next;
    } const cases[] = {
        {"one column: UTF-8", {{2, 5}, {2, 6}}, kDiscUtf8},
        {"two columns: GBK", {{2, 5}, {2, 7}}, kDiscGbk},
        {"no column at all", {{2, 5}, {2, 5}}, kDiscGbk},
        {"three columns", {{2, 5}, {2, 8}}, kDiscGbk},
        {"off its line", {{2, 80}, {3, 2}}, kDiscGbk},
    };
    // Only a move of exactly one column on the same line counts as UTF-8. From {2, 5} to {2, 6} is
    // 1, so the UTF-8 disc follows; {2, 5} to {2, 7} is 2, so the GBK one does. {2, 80} to {3, 2}
    // changes line, so its columns cannot be compared, and GBK is taken.
    for (const Case& c : cases) {
        StartupQuestion question(Encoding::Unnamed);
        question.firstRound();
        // The first position alone measures nothing, so no round may follow it yet.
        EXPECT_FALSE(question.take(c.umlaut[0])) << c.name;
        const std::optional<Question> next = question.take(c.umlaut[1]);
        // ASSERT rather than EXPECT: the next line dereferences the optional, so the test must
        // stop here if it is empty.
        ASSERT_TRUE(next) << c.name;
        EXPECT_EQ(next->text, c.next) << c.name;
        // Both umlaut answers have been taken, so the two owed now belong to the disc's round.
        EXPECT_EQ(question.owed(), 2) << c.name;
        // The disc's round is the last.
        EXPECT_FALSE(question.take({2, 5}));
        EXPECT_FALSE(question.take({2, 6}));
        EXPECT_EQ(question.owed(), 0) << c.name;
    }
    // A named locale has one round only.
    StartupQuestion named(Encoding::Utf8);
    named.firstRound();
    // The same pair of answers that brings a second round for an unnamed locale brings none here,
    // as the encoding is already settled.
    EXPECT_FALSE(named.take({2, 5}));
    EXPECT_FALSE(named.take({2, 6}));
    EXPECT_EQ(named.owed(), 0);
}

TEST(StartupQuestion, TheAnswersDecide) {
    using E = Encoding;
    using W = AmbiguousWidth;
    struct Case {
        const char* name;
        Encoding locale;
        // The answers lie flat in the order asked, two to a round. For an unnamed locale the first
        // pair is the umlaut's and the second the disc's: {2, 5}, {2, 7}, {2, 5}, {2, 6} gives 2
        // columns, hence GBK, then 1 column, hence Narrow.
        std::vector<CursorPosition> answers;
        // Without a usable width for the disc the fallback depends on the encoding: Narrow for
        // UTF-8, Wide for GBK.
        Decision expected;
    } const cases[] = {
        {"UTF-8, one column", E::Utf8, {{4, 9}, {4, 10}}, {E::Utf8, W::Narrow}},
        {"UTF-8, two columns", E::Utf8, {{4, 9}, {4, 11}}, {E::Utf8, W::Wide}},
        {"UTF-8, no answer: padded", E::Utf8, {}, {E::Utf8, W::Narrow}},
        {"UTF-8, one answer only", E::Utf8, {{4, 9}}, {E::Utf8, W::Narrow}},
        {"UTF-8, the line wrapped", E::Utf8, {{4, 80}, {5, 2}}, {E::Utf8, W::Narrow}},
        {"UTF-8, three columns: padded as for no answer", E::Utf8, {{4, 9}, {4, 12}}, {E::Utf8, W::Narrow}},
        {"UTF-8, no column: padded as for no answer", E::Utf8, {{4, 9}, {4, 9}}, {E::Utf8, W::Narrow}},
        {"no codeset, UTF-8, ● three columns", E::Unnamed, {{2, 5}, {2, 6}, {2, 5}, {2, 8}}, {E::Utf8, W::Narrow}},
        {"GBK, one column: padded", E::Gbk, {{1, 1}, {1, 2}}, {E::Gbk, W::Narrow}},
        {"GBK, two columns", E::Gbk, {{1, 1}, {1, 3}}, {E::Gbk, W::Wide}},
        {"GBK, no answer: as it is", E::Gbk, {}, {E::Gbk, W::Wide}},
        {"GBK, three columns: as it is", E::Gbk, {{1, 1}, {1, 4}}, {E::Gbk, W::Wide}},
        {"no codeset, a UTF-8 terminal", E::Unnamed, {{2, 5}, {2, 6}, {2, 5}, {2, 7}}, {E::Utf8, W::Wide}},
        {"no codeset, UTF-8, ● unanswered", E::Unnamed, {{2, 5}, {2, 6}}, {E::Utf8, W::Narrow}},
        {"no codeset, GBK, ● one column: padded", E::Unnamed, {{2, 5}, {2, 7}, {2, 5}, {2, 6}}, {E::Gbk, W::Narrow}},
        {"no codeset, GBK, ● two columns", E::Unnamed, {{2, 5}, {2, 7}, {2, 5}, {2, 7}}, {E::Gbk, W::Wide}},
        {"no codeset, GBK, ● unanswered", E::Unnamed, {{2, 5}, {2, 7}}, {E::Gbk, W::Wide}},
        {"no codeset, ä no column: GBK", E::Unnamed, {{2, 5}, {2, 5}}, {E::Gbk, W::Wide}},
        {"no codeset, ä three columns: GBK", E::Unnamed, {{2, 5}, {2, 8}}, {E::Gbk, W::Wide}},
        {"no codeset, ä off its line: GBK", E::Unnamed, {{2, 80}, {3, 1}}, {E::Gbk, W::Wide}},
        {"no codeset, no answer", E::Unnamed, {}, {E::Gbk, W::Wide}},
    };
    for (const Case& c : cases) {
        const Decision decision = decide(c.locale, c.answers);
        EXPECT_EQ(decision.encoding, c.expected.encoding) << c.name;
        EXPECT_EQ(decision.width, c.expected.width) << c.name;
    }
}

// A terminal whose cursor each round's character moves by `columns`, answering the first
// `answeredRounds` rounds in time.
class ScriptedTerminal {
public:
    ScriptedTerminal(std::vector<int> columns, std::size_t answeredRounds)
        : columns_(std::move(columns)), answeredRounds_(answeredRounds) {}

    // Filled by the test's asking callback, not by await, so it records the rounds in the order
    // they were sent.
    std::vector<std::string> written;

    std::vector<CursorPosition> await(int count) {
        std::vector<CursorPosition> answers;
        // A round past the limit, or a wait for any count but two, yields an empty list, which
        // plays the part of a timeout.
        if (round_ < answeredRounds_ && count == 2) {
            answers.push_back({3, 10});
            // With columns 2 the answers are {3, 10} and {3, 12}. The at() throws if a case
            // answers more rounds than it lists columns for; unanswered rounds never reach it.
            answers.push_back({3, 10 + columns_.at(round_)});
        }
        // Counted whether answered or not, so each call moves on to the next round's entry.
        ++round_;
        return answers;
    }

private:
    std::vector<int> columns_;
    std::size_t answeredRounds_;
    std::size_t round_ = 0;
};

TEST(StartupQuestion, AskedInRoundsTheWidthOfTheDiscIsMeasuredInTheTerminalsOwnEncoding) {
    struct Case {
        const char* name;
        Encoding locale;
        std::vector<int> columns;
        // 99 is more than the rounds any case asks, so there all are answered; 1 leaves the disc's
        // round silent, and 0 the first one too.
        std::size_t answeredRounds;
        std::vector<std::string> written;
        int asked;  // answers the filter was told of
        int owed;   // of them, still to come after the wait
        Decision expected;
    } const cases[] = {
        {"UTF-8 locale", Encoding::Utf8, {2}, 99, {kDiscUtf8}, 2, 0, {Encoding::Utf8, AmbiguousWidth::Wide}},
        {"no codeset, a UTF-8 terminal", Encoding::Unnamed, {1, 1}, 99, {kUmlaut, kDiscUtf8}, 4, 0,
         {Encoding::Utf8, AmbiguousWidth::Narrow}},
        {"no codeset, a narrow GBK terminal", Encoding::Unnamed, {2, 1}, 99, {kUmlaut, kDiscGbk}, 4, 0,
         {Encoding::Gbk, AmbiguousWidth::Narrow}},
        {"no codeset, a wide GBK terminal", Encoding::Unnamed, {2, 2}, 99, {kUmlaut, kDiscGbk}, 4, 0,
         {Encoding::Gbk, AmbiguousWidth::Wide}},
        {"no codeset, ● not answered in time", Encoding::Unnamed, {1, 2}, 1, {kUmlaut, kDiscUtf8}, 4, 2,
         {Encoding::Utf8, AmbiguousWidth::Narrow}},
        {"no codeset, no answer in time: no second round yet", Encoding::Unnamed, {2, 2}, 0, {kUmlaut}, 2, 2,
         {Encoding::Gbk, AmbiguousWidth::Wide}},
    };
    for (const Case& c : cases) {
        ScriptedTerminal terminal(c.columns, c.answeredRounds);
        StartupQuestion question(c.locale);
        int asked = 0;
        // The first callback sends a round and the second waits for its answers. Both capture by
        // reference, so the counts and texts can be checked after the call.
        askInRounds(
            question,
            [&](const Question& round) {
                asked += round.answers;
                terminal.written.push_back(round.text);
            },
            [&](int count) { return terminal.await(count); });
        EXPECT_EQ(terminal.written, c.written) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
        // With one of two rounds answered, 4 answers were asked for and 2 came, so 2 stay owed.
        // With none answered, the question stops after one round, with 2 asked and 2 owed.
        EXPECT_EQ(question.owed(), c.owed) << c.name;
        // The decision must stand even while answers are owed: it then rests on the rounds
        // answered and the fallbacks.
        EXPECT_EQ(question.decision(), c.expected) << c.name;
    }
}

}  // namespace
