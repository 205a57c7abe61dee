#include "terminal/question/question.h"

namespace {

constexpr std::string_view kSaveAndAsk = "\x1b" "7\x1b[6n";
constexpr std::string_view kAsk = "\x1b[6n";
constexpr std::string_view kDiscUtf8 = "\xE2\x97\x8F";  // ●
constexpr std::string_view kDiscGbk = "\xA1\xF1";
// ä: two bytes that a UTF-8 terminal draws in one column, also one that draws ambiguous
// characters wide (é would not do: it is ambiguous); a GBK or single-byte terminal draws two.
constexpr std::string_view kUtf8Probe = "\xC3\xA4";

// How many columns the cursor moved from `from` to `to`; -1 when it left the line.
int moved(const CursorPosition& from, const CursorPosition& to) {
    return from.row == to.row ? to.col - from.col : -1;
}

}  // namespace

Question questionFor(Encoding locale) {
    Question question{std::string(kSaveAndAsk), 2};
    if (locale == Encoding::Unnamed) {
        question.text += kUtf8Probe;
        question.text += kAsk;
        question.answers = 3;
    }
    question.text += locale == Encoding::Gbk ? kDiscGbk : kDiscUtf8;
    question.text += kAsk;
    return question;
}

Decision decide(Encoding locale, const std::vector<CursorPosition>& answers) {
    const Encoding spoken = locale == Encoding::Utf8 ? Encoding::Utf8 : Encoding::Gbk;
    Decision decision{spoken, assumedWidth(spoken)};
    std::size_t disc = 0;  // the answer before ● was written
    if (locale == Encoding::Unnamed) {
        if (answers.size() < 2 || moved(answers[0], answers[1]) != 1) return decision;  // GBK, as is
        decision = {Encoding::Utf8, assumedWidth(Encoding::Utf8)};
        disc = 1;
    }
    if (answers.size() >= disc + 2) {
        const int columns = moved(answers[disc], answers[disc + 1]);
        if (columns == 1) decision.width = AmbiguousWidth::Narrow;
        if (columns == 2) decision.width = AmbiguousWidth::Wide;
    }
    return decision;
}
