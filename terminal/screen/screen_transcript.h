// What the game has put on the terminal's screen since its last clear, or since the game began
// where it has not cleared yet: the game's text, in its own GBK bytes, and the lines the player
// finished, as they were echoed, in order. Enough to draw that screen again in another way of
// speaking. At most LIMIT bytes are kept: a screen that held more can no longer be drawn again,
// until the next clear begins a new one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/terminal_columns.h"
#include "encoding/transcoder.h"
#include "terminal/screen/clear_splitter.h"

class ScreenTranscript {
public:
    static constexpr std::size_t LIMIT = 1 << 20;

    // The game wrote `gb`; a clear in it begins the screen anew.
    void gameWrote(std::string_view gb);

    // The player finished a line, shown as `echo` (the terminal's bytes).
    void lineTyped(std::string_view echo);

    // The screen began with a clear, not where the game began.
    bool sinceClear() const { return sinceClear_; }

    // Everything since then is kept.
    bool whole() const { return whole_; }

    // The screen as it is drawn when the game's text goes through `toTerminal` (a fresh one;
    // none: the bytes pass as they are), the clear it began with included.
    std::string render(Transcoder* toTerminal) const;

private:
    void keep(bool typed, std::string_view bytes);

    struct Piece {
        bool typed;
        std::string bytes;
    };
    std::vector<Piece> pieces_;
    std::size_t size_ = 0;
    bool sinceClear_ = false;
    bool whole_ = true;
    ClearSplitter clears_;
};

// How many rows below the one it began on the cursor stands after `shown` (the terminal's
// bytes) was drawn from column `start` (0 at the left), measured by `columns`, on a terminal
// `width` columns wide (0: unknown, and no line is taken to wrap), as positionAfter has it: a
// line that fills its row exactly leaves the cursor on that row, as terminals wrap only at the
// next character.
int rowsDown(std::string_view shown, int start, int width, TerminalColumns& columns);
