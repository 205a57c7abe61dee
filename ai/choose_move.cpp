#include "ai/choose_move.h"

namespace {

bool isEdgeLine(int v) { return v == 1 || v == 3 || v == 6 || v == 8; }
bool isNextToEdge(int v) { return v == 2 || v == 7; }
bool isEdge(int v) { return v == 1 || v == 8; }

// Four nested sets, each tried in row-major order before the next: the edge squares that
// take no corner-adjacent risk, then everything off rows and columns 2 and 7, then all but
// the twelve squares next to a corner, then the rest.
bool inPass(int pass, int row, int col) {
    switch (pass) {
        case 1:
            return isEdgeLine(row) && isEdgeLine(col) && row != col && row != col + 3 &&
                   col != row + 3;
        case 2:
            return !isNextToEdge(row) && !isNextToEdge(col);
        case 3: {
            const bool touchesCorner =
                (isEdge(row) && isNextToEdge(col)) ||
                (isNextToEdge(row) && (isEdge(col) || isNextToEdge(col)));
            return !touchesCorner;
        }
        default:
            return true;
    }
}

std::array<Square, 64> buildOrder() {
    std::array<Square, 64> order{};
    bool taken[9][9] = {};
    std::size_t next = 0;
    for (int pass = 1; pass <= 4; ++pass) {
        for (int row = 1; row <= 8; ++row) {
            for (int col = 1; col <= 8; ++col) {
                if (taken[row][col] || !inPass(pass, row, col)) continue;
                taken[row][col] = true;
                order[next++] = Square{row, col};
            }
        }
    }
    return order;
}

}  // namespace

const std::array<Square, 64>& preferenceOrder() {
    static const std::array<Square, 64> order = buildOrder();
    return order;
}

Square chooseMove(AiSide& ai) {
    Square chosen{-2, -2};
    for (const Square& square : preferenceOrder()) {
        if (ai.marked(square.row, square.col)) {
            chosen = square;
            break;
        }
    }
    ai.recordMove(chosen);
    return chosen;
}
