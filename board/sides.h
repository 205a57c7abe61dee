// The two concrete sides: AiSide plays white (the computer, or the second player), YourSide
// plays black (the human, or the first player) and carries the human's running score.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "board/side_board.h"

class YourSide;

class AiSide : public SideBoard {
public:
    static const SideColours kColours;

    // White's initial marks and a count of 2; the cells are left as they are, since the
    // first hand-over of a game overwrites them before anything reads them.
    void reset();

    // Marks exactly the empty squares from which white closes a run of black discs.
    void scanMoves() { scanMovesAs(kColours); }

    // Judged on this side's own copy of the board and its marks.
    TurnState turnState() const { return turnStateAs(kColours); }

    // Plays white at (row, col) when that square is marked, turning every closed run and
    // keeping both counts in step; otherwise prints the rejection to `out` and changes nothing.
    PlaceResult placeDisc(int row, int col, YourSide& opponent, std::ostream& out);

    // The computer's last chosen square, -2 and -2 when nothing was marked (or before any
    // choice); chooseMove records it.
    std::int32_t moveRow() const { return move_.row; }
    std::int32_t moveCol() const { return move_.col; }
    void recordMove(Square move) { move_ = move; }

private:
    Square move_{-2, -2};
};

class YourSide : public SideBoard {
public:
    static const SideColours kColours;

    // The initial position, black's initial marks and a count of 2; the score carries over.
    void reset();
    void scanMoves() { scanMovesAs(kColours); }
    TurnState turnState() const { return turnStateAs(kColours); }
    PlaceResult placeDisc(int row, int col, AiSide& opponent, std::ostream& out);

    std::int32_t score() const { return score_; }
    void addScore(std::int32_t delta) { score_ += delta; }

private:
    std::int32_t score_ = 0;
};
