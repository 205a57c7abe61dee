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

// What the terminal speaks, as far as the answers tell: where the locale names no codeset, a
// terminal whose cursor ä moved one column decodes UTF-8.
Encoding spokenBy(Encoding locale, const std::vector<CursorPosition>& answers) {
    if (locale != Encoding::Unnamed) return locale;
    return answers.size() >= 2 && moved(answers[0], answers[1]) == 1 ? Encoding::Utf8 : Encoding::Gbk;
}

Question disc(Encoding encoding) {
    return {std::string(encoding == Encoding::Gbk ? kDiscGbk : kDiscUtf8) + std::string(kAsk), 1};
}

}  // namespace

Question firstRound(Encoding locale) {
    const std::string character =
        locale == Encoding::Unnamed ? std::string(kUtf8Probe) + std::string(kAsk) : disc(locale).text;
    return {std::string(kSaveAndAsk) + character, 2};
}

std::optional<Question> nextRound(Encoding locale, const std::vector<CursorPosition>& answers) {
    // Only ä's round is followed by another: ●, once it is known how the terminal decodes.
    if (locale != Encoding::Unnamed || answers.size() != 2) return std::nullopt;
    return disc(spokenBy(locale, answers));
}

Decision decide(Encoding locale, const std::vector<CursorPosition>& answers) {
    // Where the locale names no codeset and nothing answered, GBK as the game always spoke.
    const Encoding spoken = spokenBy(locale, answers);
    Decision decision{spoken, assumedWidth(spoken)};
    const std::size_t before = locale == Encoding::Unnamed ? 1 : 0;  // the answer before ●
    if (answers.size() >= before + 2) {
        const int columns = moved(answers[before], answers[before + 1]);
        if (columns == 1) decision.width = AmbiguousWidth::Narrow;
        if (columns == 2) decision.width = AmbiguousWidth::Wide;
    }
    return decision;
}

Decision askInRounds(Encoding locale, CursorReportFilter& reports,
                     const std::function<void(std::string_view)>& write,
                     const std::function<std::vector<CursorPosition>(int count)>& await) {
    std::vector<CursorPosition> answers;
    std::optional<Question> round = firstRound(locale);
    while (round) {
        reports.expectReports(round->answers);
        write(round->text);
        const std::vector<CursorPosition> came = await(round->answers);
        answers.insert(answers.end(), came.begin(), came.end());
        if (static_cast<int>(came.size()) < round->answers) break;
        round = nextRound(locale, answers);
    }
    write(QUESTION_ERASE);
    return decide(locale, answers);
}
