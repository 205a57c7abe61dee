// A board square as one byte: which of the cell texts it holds. The texts stay the meaning of a
// square (the board is drawn from them); the byte is how a side stores and compares them, so a
// whole board is 64 bytes that copy as one block.
#pragma once

#include <cstdint>
#include <string_view>

#include "board/cell_texts.h"

enum class Cell : std::uint8_t {
    NeverSet,  // the empty text: a cell no one has written, which is none of the three below
    Black,     // DISC_BLACK
    White,     // DISC_WHITE
    Empty,     // CELL_EMPTY
};

// The text a cell holds; the never-set cell gives the empty text.
constexpr std::string_view cellText(Cell cell) {
    switch (cell) {
        case Cell::Black: return DISC_BLACK;
        case Cell::White: return DISC_WHITE;
        case Cell::Empty: return CELL_EMPTY;
        default: return {};
    }
}

// The cell that holds `text`; a text other than the three is the never-set cell, since no
// square can hold it.
constexpr Cell cellFromText(std::string_view text) {
    if (text == DISC_BLACK) return Cell::Black;
    if (text == DISC_WHITE) return Cell::White;
    if (text == CELL_EMPTY) return Cell::Empty;
    return Cell::NeverSet;
}
