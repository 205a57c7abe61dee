#include "terminal/question/question.h"

namespace {

constexpr std::string_view kSaveAndAsk = "\x1b" "7\x1b[6n";
constexpr std::string_view kAskAndErase = "\x1b[6n\x1b" "8\x1b[K";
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

Question around(std::string_view character) {
    return {std::string(kSaveAndAsk) + std::string(character) + std::string(kAskAndErase), 2};
}

Question disc(Encoding encoding) { return around(encoding == Encoding::Gbk ? kDiscGbk : kDiscUtf8); }

}  // namespace

Decision decide(Encoding locale, const std::vector<CursorPosition>& answers) {
    // Where the locale names no codeset and nothing answered, GBK as the game always spoke.
    const Encoding spoken = spokenBy(locale, answers);
    Decision decision{spoken, assumedWidth(spoken)};
    const std::size_t before = locale == Encoding::Unnamed ? 2 : 0;  // the answers before ●'s round
    if (answers.size() >= before + 2) {
        const int columns = moved(answers[before], answers[before + 1]);
        if (columns == 1) decision.width = AmbiguousWidth::Narrow;
        if (columns == 2) decision.width = AmbiguousWidth::Wide;
    }
    return decision;
}

Question StartupQuestion::firstRound() {
    const Question round = locale_ == Encoding::Unnamed ? around(kUtf8Probe) : disc(locale_);
    asked_ += round.answers;
    return round;
}

std::optional<Question> StartupQuestion::take(const CursorPosition& answer) {
    answers_.push_back(answer);
    // Only ä's round is followed by another: ●, once it is known how the terminal decodes.
    if (locale_ != Encoding::Unnamed || answers_.size() != 2) return std::nullopt;
    const Question round = disc(spokenBy(locale_, answers_));
    asked_ += round.answers;
    return round;
}

void askInRounds(StartupQuestion& question, const std::function<void(const Question&)>& ask,
                 const std::function<std::vector<CursorPosition>(int count)>& await) {
    ask(question.firstRound());
    while (question.owed() > 0) {
        const int owed = question.owed();
        const std::vector<CursorPosition> came = await(owed);
        for (const CursorPosition& answer : came) {
            if (const std::optional<Question> next = question.take(answer)) ask(*next);
        }
        if (static_cast<int>(came.size()) < owed) return;
    }
}
