// The console's line end: a newline and then a flush, so every finished line is on the screen
// at once.
#pragma once

#include <ostream>
#include <string_view>

inline void lineEnd(std::ostream& out) { out << '\n' << std::flush; }

// `text`, then a line end.
inline void sayLine(std::ostream& out, std::string_view text) {
    out << text;
    lineEnd(out);
}
