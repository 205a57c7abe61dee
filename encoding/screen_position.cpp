/*
 * Moves a position through the text character by character, with TerminalColumns giving both the
 * byte length and the width of each.
 */
#include "encoding/screen_position.h"

#include <algorithm>
#include <cassert>

ScreenPosition positionAfter(std::string_view shown, ScreenPosition at, int width, TerminalColumns& columns) {
    assert(width >= 0 && at.col >= 0 && (width == 0 || at.col <= width));
    while (!shown.empty()) {
        const std::size_t length = columns.characterLength(shown);
        const std::string_view character = shown.substr(0, length);
        shown.remove_prefix(length);
        if (character == "\n") {
            ++at.row;
            at.col = 0;
        } else if (character == "\r") {
            at.col = 0;
        } else if (character == "\t") {
            // At width 20 and column 18 the next stop is 24, cut to 19. A pending wrap at column
            // 20 also ends at 19, on the same row.
            const int stop = ((width > 0 ? std::min(at.col, width - 1) : at.col) / 8 + 1) * 8;
            at.col = width > 0 ? std::min(stop, width - 1) : stop;
        } else if (const int wide = columns.columnAfter(character, 0); wide > 0) {
            // At width 80, a two-column character at column 79 starts the next row and ends at
            // column 2.
            if (width > 0 && at.col + wide > width) {
                ++at.row;
                at.col = 0;
            }
            at.col += wide;
        }
    }
    return at;
}
