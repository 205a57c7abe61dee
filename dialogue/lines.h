// The console's line end. It does not flush: the console holds the output until the game is
// about to read (the input stream is tied to the output) or ends, so each screen reaches the
// terminal in one piece instead of a line at a time.
#pragma once

#include <ostream>
#include <string_view>

inline void lineEnd(std::ostream& out) { out << '\n'; }

// `text`, then a line end.
inline void sayLine(std::ostream& out, std::string_view text) {
    out << text;
    lineEnd(out);
}
