#include "board/side_board.h"

#include <algorithm>
#include <cassert>
#include <ostream>

namespace {

// The eight directions as index offsets in the 10-wide cell block, in the order in which the
// scan and the captures try them: up, down, left, right, then the four diagonals.
constexpr int kSteps[8] = {-10, 10, -1, 1, -11, 9, -9, 11};

bool onBoard(int row, int col) { return row >= 1 && row <= 8 && col >= 1 && col <= 8; }

}  // namespace

std::string_view SideBoard::cellAt(int row, int col) const {
    return onBoard(row, col) ? cellText(cells_[indexOf(row, col)]) : std::string_view();
}

bool SideBoard::marked(int row, int col) const { return onBoard(row, col) && marks_[row][col] == 1; }

void SideBoard::setCell(int row, int col, std::string_view text) {
    if (onBoard(row, col)) cells_[indexOf(row, col)] = cellFromText(text);
}

void SideBoard::setUpBoard() {
    for (int row = 1; row <= 8; ++row) {
        for (int col = 1; col <= 8; ++col) {
            Cell cell = Cell::Empty;
            if ((row == 4 && col == 4) || (row == 5 && col == 5)) cell = Cell::White;
            if ((row == 4 && col == 5) || (row == 5 && col == 4)) cell = Cell::Black;
            cells_[indexOf(row, col)] = cell;
        }
    }
}

void SideBoard::copyBoardTo(SideBoard& other) const {
    assert(&other != this);
    // The frame is never written, so copying the whole block copies exactly the 64 squares.
    std::copy(std::begin(cells_), std::end(cells_), std::begin(other.cells_));
}

int SideBoard::pastRun(int from, int step, Cell opponent) const {
    int at = from + step;
    while (cells_[at] == opponent) at += step;
    return at;
}

void SideBoard::resetAs(const Square (&initialMoves)[4]) {
    discCount_ = 2;
    for (int row = 1; row <= 8; ++row) {
        for (int col = 1; col <= 8; ++col) marks_[row][col] = 0;
    }
    for (const Square& square : initialMoves) {
        assert(onBoard(square.row, square.col));
        marks_[square.row][square.col] = 1;
    }
}

void SideBoard::scanMovesAs(const SideColours& colours) {
    for (int row = 1; row <= 8; ++row) {
        for (int col = 1; col <= 8; ++col) marks_[row][col] = 0;
    }
    // One walk over the block from (1, 1) to (8, 8): the frame cells on the way hold no colour.
    for (int from = indexOf(1, 1); from <= indexOf(8, 8); ++from) {
        if (cells_[from] != colours.own) continue;
        for (const int step : kSteps) {
            const int end = pastRun(from, step, colours.opponent);
            // Only an empty square behind at least one opponent disc is a move.
            if (end != from + step && cells_[end] == Cell::Empty) {
                marks_[end / kStride][end % kStride] = 1;
            }
        }
    }
}

TurnState SideBoard::turnStateAs(const SideColours& colours) const {
    bool hasOwn = false;
    bool hasOpponent = false;
    for (int at = indexOf(1, 1); at <= indexOf(8, 8) && !(hasOwn && hasOpponent); ++at) {
        hasOwn = hasOwn || cells_[at] == colours.own;
        hasOpponent = hasOpponent || cells_[at] == colours.opponent;
    }
    // A wiped-out opponent wins over everything, stale marks included.
    if (!hasOpponent) return TURN_OPPONENT_WIPED;
    if (!hasMark()) return TURN_MUST_PASS;
    return hasOwn ? TURN_CAN_MOVE : TURN_NO_OWN_DISC;
}

bool SideBoard::hasMark() const {
    for (int row = 1; row <= 8; ++row) {
        for (int col = 1; col <= 8; ++col) {
            if (marks_[row][col] == 1) return true;
        }
    }
    return false;
}

PlaceResult SideBoard::placeDiscAs(const SideColours& colours, int row, int col, SideBoard& opponent,
                                   std::ostream& out) {
    if (!onBoard(row, col) || marks_[row][col] == 0) {
        out << colours.rejection << '\n';
        return PLACE_REJECTED;
    }
    const int at = indexOf(row, col);
    // With stale marks a marked square may hold a disc: it stays, and its runs still turn.
    if (cells_[at] == Cell::Empty) {
        cells_[at] = colours.own;
        ++discCount_;
    }
    for (const int step : kSteps) {
        const int end = pastRun(at, step, colours.opponent);
        if (cells_[end] != colours.own) continue;  // open: an empty square, or the frame
        for (int turned = at + step; turned != end; turned += step) {
            loseDisc(opponent);
            cells_[turned] = colours.own;
            ++discCount_;
        }
    }
    return PLACE_DONE;
}

void loseDisc(SideBoard& side) { --side.discCount_; }
