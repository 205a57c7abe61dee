// What the game decides about how to speak to a terminal: in which encoding, and how wide the
// terminal draws ambiguous characters (the start-up question's answers decide; the locale guesses
// before they come).
#pragma once

#include "encoding/ambiguous_width.h"
#include "encoding/encoding_mode.h"

struct Decision {
    Encoding encoding = Encoding::Gbk;                   // Utf8 or Gbk: what to speak
    AmbiguousWidth width = assumedWidth(Encoding::Gbk);  // as answered, else assumedWidth(encoding)

    bool operator==(const Decision& other) const { return encoding == other.encoding && width == other.width; }
    bool operator!=(const Decision& other) const { return !(*this == other); }
};
