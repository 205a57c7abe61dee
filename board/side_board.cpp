#include "board/side_board.h"

#include <ostream>
#include <utility>

#include "board/cell_texts.h"

namespace {

// The order in which the scan and the captures try the eight directions.
constexpr Square kDirections[8] = {{-1, 0}, {1, 0},  {0, -1}, {0, 1},
                                   {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

bool onBoard(int row, int col) { return row >= 1 && row <= 8 && col >= 1 && col <= 8; }

}  // namespace

std::string SideBoard::cellAt(int row, int col) const { return cells_[row][col]; }

void SideBoard::setCell(int row, int col, std::string text) { cells_[row][col] = std::move(text); }

void SideBoard::setUpBoard() {
    for (int row = 1; row <= 8; ++row) {
        for (int col = 1; col <= 8; ++col) {
            std::string_view text = CELL_EMPTY;
            if ((row == 4 && col == 4) || (row == 5 && col == 5)) text = DISC_WHITE;
            if ((row == 4 && col == 5) || (row == 5 && col == 4)) text = DISC_BLACK;
            setCell(row, col, std::string(text));
        }
    }
}

void SideBoard::copyBoardTo(SideBoard& other) const {
    for (int row = 1; row <= 8; ++row) {
        for (int col = 1; col <= 8; ++col) other.setCell(row, col, cellAt(row, col));
    }
}

Square SideBoard::pastRun(int row, int col, Square step, std::string_view opponent) const {
    int r = row + step.row;
    int c = col + step.col;
    while (onBoard(r, c) && holds(r, c, opponent)) {
        r += step.row;
        c += step.col;
    }
    return Square{r, c};
}

void SideBoard::resetAs(const Square (&initialMoves)[4]) {
    discCount_ = 2;
    for (int row = 1; row <= 8; ++row) {
        for (int col = 1; col <= 8; ++col) marks[row][col] = 0;
    }
    for (const Square& square : initialMoves) marks[square.row][square.col] = 1;
}

void SideBoard::scanMovesAs(const SideColours& colours) {
    for (int row = 1; row <= 8; ++row) {
        for (int col = 1; col <= 8; ++col) marks[row][col] = 0;
    }
    for (int row = 1; row <= 8; ++row) {
        for (int col = 1; col <= 8; ++col) {
            if (!holds(row, col, colours.own)) continue;
            for (const Square& step : kDirections) {
                const Square end = pastRun(row, col, step, colours.opponent);
                // Only an empty square behind at least one opponent disc is a move.
                if (onBoard(end.row, end.col) && holds(end.row, end.col, CELL_EMPTY) &&
                    holds(end.row - step.row, end.col - step.col, colours.opponent)) {
                    marks[end.row][end.col] = 1;
                }
            }
        }
    }
}

int SideBoard::turnStateAs(const SideColours& colours) const {
    bool hasMark = false;
    bool hasOwn = false;
    bool hasOpponent = false;
    for (int row = 1; row <= 8; ++row) {
        for (int col = 1; col <= 8; ++col) {
            hasMark = hasMark || marks[row][col] == 1;
            hasOwn = hasOwn || holds(row, col, colours.own);
            hasOpponent = hasOpponent || holds(row, col, colours.opponent);
        }
    }
    // A wiped-out opponent wins over everything, stale marks included.
    if (!hasOpponent) return TURN_OPPONENT_WIPED;
    if (hasMark && hasOwn) return TURN_CAN_MOVE;
    if (hasMark) return TURN_NO_OWN_DISC;
    return TURN_MUST_PASS;
}

int SideBoard::placeDiscAs(const SideColours& colours, int row, int col, SideBoard& opponent,
                           std::ostream& out) {
    if (!onBoard(row, col) || marks[row][col] == 0) {
        out << colours.rejection << '\n' << std::flush;
        return PLACE_REJECTED;
    }
    // With stale marks a marked square may hold a disc: it stays, and its runs still turn.
    if (holds(row, col, CELL_EMPTY)) {
        setCell(row, col, std::string(colours.own));
        ++discCount_;
    }
    for (const Square& step : kDirections) {
        const Square end = pastRun(row, col, step, colours.opponent);
        if (!onBoard(end.row, end.col) || !holds(end.row, end.col, colours.own)) continue;  // open
        for (int fr = row + step.row, fc = col + step.col; fr != end.row || fc != end.col;
             fr += step.row, fc += step.col) {
            loseDisc(opponent);
            setCell(fr, fc, std::string(colours.own));
            ++discCount_;
        }
    }
    return PLACE_DONE;
}

void loseDisc(SideBoard& side) { --side.discCount_; }
