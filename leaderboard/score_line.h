// One line of Score.txt as a record. A line stands on its own: whatever is wrong with one
// (a damaged score, a name of two words) never moves a record on another line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ScoreLine {
    std::string name;                   // the line's first word, at most the limit's bytes of it
    std::optional<std::int32_t> score;  // none: the place keeps the score it had
};

// `line` (without its LF) as a record: its first word the name; the next word, where it begins
// with a whole decimal number that fits 32 bits (a sign, then at least one digit), the score.
// The rest of the line is ignored. White space is the blank, tab, CR, VT and FF. Nothing for a
// line of nothing but white space, which takes no place.
std::optional<ScoreLine> readScoreLine(std::string_view line, std::size_t nameLimit);
