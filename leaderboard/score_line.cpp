#include "leaderboard/score_line.h"

#include <limits>

namespace {

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n'; }

// The word that starts at or after `pos`, and where it ends.
std::string_view nextWord(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && isWhiteSpace(line[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && !isWhiteSpace(line[pos])) ++pos;
    return line.substr(start, pos - start);
}

// The whole number `word` begins with, when it fits 32 bits: all its leading digits count, so
// "99999999999" is no score rather than a part of one.
std::optional<std::int32_t> leadingNumber(std::string_view word) {
    std::size_t i = 0;
    const bool negative = i < word.size() && word[i] == '-';
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) ++i;
    const std::size_t digits = i;
    // Counted towards the negative end, which holds one more than the positive.
    const std::int64_t least = std::numeric_limits<std::int32_t>::min();
    std::int64_t value = 0;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        value = value * 10 - (word[i] - '0');
        if (value < least) return std::nullopt;
    }
    if (i == digits) return std::nullopt;
    if (!negative) {
        if (value < -std::int64_t{std::numeric_limits<std::int32_t>::max()}) return std::nullopt;
        value = -value;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<ScoreLine> readScoreLine(std::string_view line, std::size_t nameLimit) {
    std::size_t pos = 0;
    const std::string_view name = nextWord(line, pos);
    if (name.empty()) return std::nullopt;
    ScoreLine record{std::string(name.substr(0, nameLimit)), leadingNumber(nextWord(line, pos))};
    return record;
}
