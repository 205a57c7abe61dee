// A compact 64-bit bitboard Othello perft, written only as the yardstick for what this
// machine can do; the game never uses it. Same counting rules as the engine's perft.
#pragma once

#include <cstdint>

std::uint64_t bitboardPerft(std::uint64_t own, std::uint64_t opponent, int depth);
std::uint64_t bitboardPerftFromStart(int depth);
