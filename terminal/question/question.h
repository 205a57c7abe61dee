// What the start-up question writes to a terminal and what its answers mean, the same on every
// system that has one (POSIX terminals; MSYS2 and Cygwin terminals on Windows). It is asked in
// rounds, each written in one piece and its answers awaited before the next: the cursor is
// saved and its position asked for, ● written in the locale's encoding and the position asked
// again. Where the locale names no codeset, ä (in UTF-8) comes first, and ● follows in a
// second round in the encoding ä showed, so its width is measured as the terminal will get
// the game's text. Afterwards the cursor is put back and the line erased from there, so only
// what the question wrote goes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/ambiguous_width.h"
#include "encoding/encoding_mode.h"
#include "terminal/question/cursor_report.h"

struct Question {
    std::string text;  // to write, in one piece
    int answers;       // cursor reports it asks for
};

// The first round.
Question firstRound(Encoding locale);

// The round that follows `answers`, all that the rounds before asked for; nothing when they
// decide already.
std::optional<Question> nextRound(Encoding locale, const std::vector<CursorPosition>& answers);

// Written once the answers are in, or the time for them is up.
inline constexpr std::string_view QUESTION_ERASE = "\x1b" "8\x1b[K";

struct Decision {
    Encoding encoding = Encoding::Gbk;                   // Utf8 or Gbk: what to speak
    AmbiguousWidth width = assumedWidth(Encoding::Gbk);  // as answered, else assumedWidth(encoding)
};

// What the answers that came (in order, perhaps fewer than asked for) tell. `locale` Unnamed
// becomes Utf8 when ä moved the cursor one column, Gbk otherwise.
Decision decide(Encoding locale, const std::vector<CursorPosition>& answers);

// Asks the question round by round through the platform's `write` (the erase included) and
// `await`, which reads until `count` more answers are in or the one wait for them all is over
// and returns those that came; `reports` is told of every answer asked for. A round that is
// not answered whole ends the question. Returns what the answers decide.
Decision askInRounds(Encoding locale, CursorReportFilter& reports,
                     const std::function<void(std::string_view)>& write,
                     const std::function<std::vector<CursorPosition>(int count)>& await);
