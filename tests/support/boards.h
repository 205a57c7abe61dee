// Test helper: boards and marks written as eight strings, 'X' black, 'O' white, '.' empty,
// '?' the never-set empty text. Marks read back as '*' where set, '.' elsewhere.
#pragma once

#include <array>
#include <string>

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
                default: side.setCell(row, col, CELL_EMPTY); break;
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
        for (int col = 1; col <= 8; ++col) out += side.marks[row][col] ? '*' : '.';
        out += '\n';
    }
    return out;
}

inline std::string joined(const Picture& rows) {
    std::string out;
    for (const char* row : rows) out += std::string(row) + '\n';
    return out;
}

inline void setAllMarks(SideBoard& side, std::uint8_t value) {
    for (auto& row : side.marks) {
        for (auto& mark : row) mark = value;
    }
}
