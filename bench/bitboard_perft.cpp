/*
 * Counts the leaves of an Othello game tree on two 64-bit masks, one per colour. bitboardPerft()
 * gets the mover's squares from legalMoves(), takes them one bit at a time, turns the captured
 * discs with flips() and calls itself with the two masks swapped.
 */
#include "bench/bitboard_perft.h"

namespace {

using Bits = std::uint64_t;

// Bit (row-1)*8 + (col-1); shifting by 1 moves a disc one column right, by 8 one row down.
constexpr Bits kNotColumn1 = 0xFEFEFEFEFEFEFEFEull;
constexpr Bits kNotColumn8 = 0x7F7F7F7F7F7F7F7Full;

struct Direction {
    int shift;  // positive: left shift
    Bits mask;  // squares a disc may land on after the shift
};

constexpr Direction kDirections[8] = {
    {1, kNotColumn1}, {-1, kNotColumn8}, {8, ~0ull},        {-8, ~0ull},
    {9, kNotColumn1}, {7, kNotColumn8},  {-7, kNotColumn1}, {-9, kNotColumn8},
};

// The mask drops discs that wrapped into another row: from (1,8), bit 7, a shift by 1 gives bit 8,
// which is (2,1) and is cleared by kNotColumn1.
Bits shifted(Bits b, const Direction& d) {
    return (d.shift > 0 ? b << d.shift : b >> -d.shift) & d.mask;
}

Bits legalMoves(Bits own, Bits opp) {
    const Bits empty = ~(own | opp);
    Bits moves = 0;
    for (const Direction& d : kDirections) {
        Bits run = shifted(own, d) & opp;
        // One step above and five here cover six opponent discs, the longest run that still leaves
        // room for both end squares.
        for (int i = 0; i < 5; ++i) run |= shifted(run, d) & opp;
        moves |= shifted(run, d) & empty;
    }
    return moves;
}

Bits flips(Bits own, Bits opp, Bits move) {
    Bits turned = 0;
    for (const Direction& d : kDirections) {
        Bits run = 0;
        Bits at = shifted(move, d);
        // A run that leaves the board becomes 0, which ends the loop and turns nothing.
        while (at & opp) {
            run |= at;
            at = shifted(at, d);
        }
        if (at & own) turned |= run;
    }
    return turned;
}

}  // namespace

std::uint64_t bitboardPerft(std::uint64_t own, std::uint64_t opp, int depth) {
    if (depth == 0) return 1;
    Bits moves = legalMoves(own, opp);
    if (moves == 0) {
        if (own == 0 || opp == 0 || legalMoves(opp, own) == 0) return 1;
        return bitboardPerft(opp, own, depth - 1);
    }
    std::uint64_t leaves = 0;
    while (moves) {
        // Isolates the lowest set bit: 1100 gives 0100.
        const Bits move = moves & (~moves + 1);
        moves ^= move;
        const Bits turned = flips(own, opp, move);
        leaves += bitboardPerft(opp ^ turned, own | turned | move, depth - 1);
    }
    return leaves;
}

std::uint64_t bitboardPerftFromStart(int depth) {
    const auto bit = [](int row, int col) { return Bits{1} << ((row - 1) * 8 + (col - 1)); };
    return bitboardPerft(bit(4, 5) | bit(5, 4), bit(4, 4) | bit(5, 5), depth);
}
