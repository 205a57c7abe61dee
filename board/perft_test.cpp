#include <gtest/gtest.h>

#include "board/perft.h"

namespace {

// The published leaf counts of Othello from the initial position.
TEST(Perft, MatchesThePublishedCounts) {
    const std::uint64_t expected[] = {4, 12, 56, 244, 1396, 8200};
    for (int depth = 1; depth <= 6; ++depth) {
        EXPECT_EQ(perftFromStart(depth), expected[depth - 1]) << "depth " << depth;
    }
}

}  // namespace
