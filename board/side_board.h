// One colour's own copy of the board: 9 x 9 cell texts (row and column 0 unused), that side's
// legal-move marks and its disc count. The two sides meet only as arguments; the match loops
// keep them in step by copying the mover's board across and rescanning after every turn.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

// turnState codes.
inline constexpr int TURN_CAN_MOVE = 0;
inline constexpr int TURN_OPPONENT_WIPED = 1;
inline constexpr int TURN_MUST_PASS = -1;
inline constexpr int TURN_NO_OWN_DISC = -2;

// placeDisc results.
inline constexpr int PLACE_DONE = 0;
inline constexpr int PLACE_REJECTED = -2;

// A square, row first; each 1..8 on the board.
struct Square {
    std::int32_t row;
    std::int32_t col;
};

// What makes one side the mirror image of the other.
struct SideColours {
    std::string_view own;
    std::string_view opponent;
    std::string_view rejection;  // printed, with a line end, when placeDisc refuses a square
};

class SideBoard {
public:
    // Every one of the 81 cells holds the empty text; marks and count are set by reset.
    SideBoard() = default;

    // Coordinates are not checked: callers keep row and col within 1..8.
    std::string cellAt(int row, int col) const;
    void setCell(int row, int col, std::string text);

    // Writes the initial position into the cells; marks and count are left alone.
    void setUpBoard();

    // Copies the 64 board cells into `other`; nothing else of either side changes, so
    // `other`'s marks are stale until it runs scanMoves.
    void copyBoardTo(SideBoard& other) const;

    std::int32_t discCount() const { return discCount_; }

    // 1 where this side may place a disc; written only by reset and scanMoves.
    std::uint8_t marks[9][9] = {};

protected:
    // The colour-dependent operations, written once for both sides.
    void resetAs(const Square (&initialMoves)[4]);
    void scanMovesAs(const SideColours& colours);
    int turnStateAs(const SideColours& colours) const;
    int placeDiscAs(const SideColours& colours, int row, int col, SideBoard& opponent,
                    std::ostream& out);

private:
    friend void loseDisc(SideBoard& side);

    bool holds(int row, int col, std::string_view text) const { return cells_[row][col] == text; }

    // The first square past the run of `opponent` discs that starts next to (row, col) in the
    // direction `step`; it may lie off the board, and no cell off the board is read.
    Square pastRun(int row, int col, Square step, std::string_view opponent) const;

    std::string cells_[9][9];
    std::int32_t discCount_ = 0;
};

// Lowers the side's disc count by one; placeDisc calls it for every disc it turns over.
void loseDisc(SideBoard& side);
