// One colour's own copy of the board: the 64 squares, each one of the cell texts (kept as a
// Cell), that side's legal-move marks and its disc count. The two sides meet only as arguments;
// the match loops keep them in step by copying the mover's board across and rescanning after
// every turn.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "board/cell.h"

// What turnState says of a side's turn; the small signed codes of the rules.
enum TurnState : int {
    TURN_CAN_MOVE = 0,
    TURN_OPPONENT_WIPED = 1,
    TURN_MUST_PASS = -1,
    TURN_NO_OWN_DISC = -2,
};

// What placeDisc did.
enum PlaceResult : int {
    PLACE_DONE = 0,
    PLACE_REJECTED = -2,
};

// A square, row first; each 1..8 on the board.
struct Square {
    std::int32_t row;
    std::int32_t col;
};

// What makes one side the mirror image of the other.
struct SideColours {
    Cell own;
    Cell opponent;
    std::string_view rejection;  // printed, with a line end, when placeDisc refuses a square
};

class SideBoard {
public:
    // Every cell holds the empty text; marks and count are set by reset.
    SideBoard() = default;

    // The text of square (row, col), a view of one of the constant texts. Off the board (row
    // or column 0, say) every cell reads as the empty text.
    std::string_view cellAt(int row, int col) const;
    // Stores `text`, which is DISC_BLACK, DISC_WHITE, CELL_EMPTY or the empty text; any other
    // text is stored as the empty text. Off the board nothing is stored.
    void setCell(int row, int col, std::string_view text);

    // Writes the initial position into the cells; marks and count are left alone.
    void setUpBoard();

    // Copies the 64 board cells into `other` as one block; nothing else of either side changes, so
    // `other`'s marks are stale until it runs scanMoves.
    void copyBoardTo(SideBoard& other) const;

    std::int32_t discCount() const { return discCount_; }

    // Whether this side may place a disc at (row, col), as its marks stand: only reset and
    // scanMoves set them, so between this side's own move and the next hand-over to it they
    // are the ones from before that move. Never off the board.
    bool marked(int row, int col) const;

protected:
    // The colour-dependent operations, written once for both sides.
    void resetAs(const Square (&initialMoves)[4]);
    void scanMovesAs(const SideColours& colours);
    TurnState turnStateAs(const SideColours& colours) const;
    PlaceResult placeDiscAs(const SideColours& colours, int row, int col, SideBoard& opponent,
                            std::ostream& out);

private:
    friend void loseDisc(SideBoard& side);

    // The cells sit in a 10 x 10 block whose outer frame is never written, so a walk across
    // the board stops at the frame (it holds no colour) without checking coordinates.
    static constexpr int kStride = 10;
    static constexpr int indexOf(int row, int col) { return row * kStride + col; }

    // Whether any mark in rows and columns 1..8 is set.
    bool hasMark() const;

    // The index of the first square past the run of `opponent` discs that starts next to
    // `from` in the direction `step` (an index offset); it may be a frame cell.
    int pastRun(int from, int step, Cell opponent) const;

    Cell cells_[kStride * kStride] = {};
    std::uint8_t marks_[9][9] = {};  // 1 where marked; row and column 0 unused
    std::int32_t discCount_ = 0;
};

// Lowers the side's disc count by one; placeDisc calls it for every disc it turns over.
void loseDisc(SideBoard& side);
