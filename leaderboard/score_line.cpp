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
    // Past 2^31 no 32-bit number is left; stopping there keeps the sum small.
    constexpr std::int64_t kPastAny = std::int64_t{1} << 31;
    std::int64_t value = 0;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        value = value * 10 + (word[i] - '0');
        if (value > kPastAny) return std::nullopt;
    }
    if (i == digits) return std::nullopt;
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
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
