// Test helper: boards and marks written as eight strings, 'X' black, 'O' white, '.' empty,
// '?' the never-set empty text; any other character is an error of the test. Marks read back as
// '*' where set, '.' elsewhere, and are given to a side only as the game gives them: by a scan.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "board/cell_texts.h"
#include "board/side_board.h"

using Picture = std::array<const char*, 8>;

inline void drawPicture(SideBoard& side, const Picture& rows) {
    for (int row = 1; row <= 8; ++row) {
        for (int col = 1; col <= 8; ++col) {
            switch (rows[row - 1][col - 1]) {
                case 'X': side.setCell(row, col, DISC_BLACK); break;
                case 'O': side.setCell(row, col, DISC_WHITE); break;
                case '?': side.setCell(row, col, {}); break;
                case '.': side.setCell(row, col, CELL_EMPTY); break;
                default:
                    ADD_FAILURE() << "a board picture holds '" << rows[row - 1][col - 1] << "' at (" << row
                                  << "," << col << "): only X, O, . and ? mean a square";
            }
        }
    }
}

inline std::string cellsPicture(const SideBoard& side) {
    std::string out;
    for (int row = 1; row <= 8; ++row) {
        for (int col = 1; col <= 8; ++col) {
            const std::string_view cell = side.cellAt(row, col);
            out += cell == DISC_BLACK ? 'X' : cell == DISC_WHITE ? 'O' : cell == CELL_EMPTY ? '.' : '?';
        }
        out += '\n';
    }
    return out;
}

inline std::string marksPicture(const SideBoard& side) {
    std::string out;
    for (int row = 1; row <= 8; ++row) {
        for (int col = 1; col <= 8; ++col) out += side.marked(row, col) ? '*' : '.';
        out += '\n';
    }
    return out;
}

inline std::string joined(const Picture& rows) {
    std::string out;
    for (const char* row : rows) out += std::string(row) + '\n';
    return out;
}

// Gives `side` exactly the marks `squares` by scanning a board built for it: beside each square
// an opponent's disc and then one of its own, in whichever directions keep the runs from making
// other moves. The board stays on the side for the test to draw its own over, the marks then
// stale, as between a side's move and the next hand-over to it.
template <typename Side>
void markExactly(Side& side, const std::vector<Square>& squares) {
    const char own = Side::kColours.own == Cell::Black ? 'X' : 'O';
    const char opponent = own == 'X' ? 'O' : 'X';
    static const int kDirections[8][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    std::string wanted;
    for (int row = 1; row <= 8; ++row) {
        for (int col = 1; col <= 8; ++col) {
            bool marked = false;
            for (const Square& square : squares) marked = marked || (square.row == row && square.col == col);
            wanted += marked ? '*' : '.';
        }
        wanted += '\n';
    }
    std::array<std::string, 8> board;
    board.fill(std::string(8, '.'));
    const auto put = [&](int row, int col, char disc) {
        if (row < 1 || row > 8 || col < 1 || col > 8) return false;
        char& cell = board[row - 1][col - 1];
        if (cell != '.' && cell != disc) return false;
        cell = disc;
        return true;
    };
    // Tries the directions square by square, and keeps the first board whose scan gives them.
    const std::function<bool(std::size_t)> build = [&](std::size_t i) {
        if (i == squares.size()) {
            Picture rows;
            for (int row = 0; row < 8; ++row) rows[row] = board[row].c_str();
            drawPicture(side, rows);
            side.scanMoves();
            return marksPicture(side) == wanted;
        }
        for (const auto& d : kDirections) {
            const std::array<std::string, 8> before = board;
            const int row = squares[i].row;
            const int col = squares[i].col;
            if (put(row + d[0], col + d[1], opponent) && put(row + 2 * d[0], col + 2 * d[1], own) && build(i + 1)) {
                return true;
            }
            board = before;
        }
        return false;
    };
    if (!build(0)) ADD_FAILURE() << "no board gives exactly the marks\n" << wanted;
}
