// What the start-up question writes to a terminal and what its answers mean, the same on every
// system that has one (POSIX terminals; MSYS2 and Cygwin terminals on Windows): the cursor is
// saved, its position asked for, ● written in the locale's encoding (ä in UTF-8 first where the
// locale names no codeset), the position asked for after each; afterwards the cursor is put
// back and the line erased from there, so only what the question wrote goes.
#pragma once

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

Question questionFor(Encoding locale);

// Written once the answers are in, or the time for them is up.
inline constexpr std::string_view QUESTION_ERASE = "\x1b" "8\x1b[K";

struct Decision {
    Encoding encoding = Encoding::Gbk;                   // Utf8 or Gbk: what to speak
    AmbiguousWidth width = assumedWidth(Encoding::Gbk);  // as answered, else assumedWidth(encoding)
};

// What the answers that came (in order, perhaps fewer than asked for) tell. `locale` Unnamed
// becomes Utf8 when ä moved the cursor one column, Gbk otherwise.
Decision decide(Encoding locale, const std::vector<CursorPosition>& answers);
