// What the game has put on the terminal's screen since its last clear, or since the game began
// on a screen cleared for it: the game's text, in its own GBK bytes, and the lines the player
// finished, as they were echoed, in order. Enough to draw that screen again, in another way of
// speaking or for another window. At most LIMIT bytes are kept: a screen that held more can no
// longer be drawn again, until the next clear begins a new one.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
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

    // Everything since the clear is kept.
    bool whole() const { return whole_; }

    // A fresh way of speaking to the terminal (none: the game's bytes pass as they are).
    using Speaker = std::function<std::unique_ptr<Transcoder>()>;

    // The screen since its clear as it is drawn when the game's text is spoken so. Each line of
    // the game's text goes on its own, so that it is padded as a whole. With `boardInstead`
    // (the game's GBK), the lines of the board (those with its strokes) are left out, and
    // `boardInstead` stands where the first of them stood.
    std::string render(const Speaker& speaker, const std::string* boardInstead = nullptr) const;

    // How many columns the widest line of the board takes, spoken so and measured by `columns`;
    // 0 where the screen has no board.
    int boardColumns(const Speaker& speaker, TerminalColumns& columns) const;

private:
    void keep(bool typed, std::string_view bytes);
    // Calls `line(text, ofTheBoard)` for each line of the game's text and `typed(echo)` for each
    // line the player typed, in order; a line's text keeps its line end.
    template <typename Line, typename Typed>
    void forEachLine(Line line, Typed typed) const;

    struct Piece {
        bool typed;
        std::string bytes;
    };
    std::vector<Piece> pieces_;
    std::size_t size_ = 0;
    bool whole_ = true;
    ClearSplitter clears_;
};
