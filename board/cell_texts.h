// The three texts a board square can hold, as the game's GBK bytes. Squares are compared
// by exact text equality; a never-set cell holds the empty text, which is none of these.
#pragma once

#include <string_view>

inline constexpr std::string_view DISC_BLACK = "\xA1\xF1";  // ●
inline constexpr std::string_view DISC_WHITE = "\xA1\xF0";  // ○
inline constexpr std::string_view CELL_EMPTY = "\xA1\xA1";  // 　 (ideographic space)
