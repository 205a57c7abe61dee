// How many columns the user's terminal gives the characters that Unicode leaves to the terminal
// (East Asian Ambiguous: ●, ○, □, ⒈-⒏, every box stroke of the board). The terminal layer pads
// them to two columns when the terminal draws them in one, and leaves them alone when it draws
// them in two, so every square of the board is two columns either way. The same in UTF-8 and
// in GBK: Narrow is padded, Wide is written as it is.
#pragma once

#include "encoding/encoding_mode.h"

enum class AmbiguousWidth {
    Narrow,  // one column: padded
    Wide,    // two columns, as on the console the game was first written for: not padded
};

// What is taken for a terminal that speaks `encoding` (Utf8 or Gbk) when it was not asked, or did
// not answer: most UTF-8 terminals draw ambiguous characters one column wide; a GBK terminal is
// taken for the console the game was written for, which draws them two columns wide.
constexpr AmbiguousWidth assumedWidth(Encoding encoding) {
    return encoding == Encoding::Utf8 ? AmbiguousWidth::Narrow : AmbiguousWidth::Wide;
}
