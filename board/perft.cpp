#include "board/perft.h"

#include <ostream>

namespace {

// Moves found by the scan are always accepted, so nothing is ever printed; the stream has no
// buffer and drops whatever reaches it.
std::ostream& silent() {
    static std::ostream out(nullptr);
    return out;
}

template <typename Mover, typename Other>
std::uint64_t expand(const Mover& mover, const Other& other, int depth,
                     std::uint64_t (*next)(const Other&, const Mover&, int)) {
    const int state = mover.turnState();
    if (state == TURN_OPPONENT_WIPED) return 1;
    if (state == TURN_MUST_PASS) {
        Other replier = other;
        mover.copyBoardTo(replier);
        replier.scanMoves();
        const int reply = replier.turnState();
        if (reply == TURN_MUST_PASS || reply == TURN_OPPONENT_WIPED) return 1;
        return next(replier, mover, depth - 1);
    }
    std::uint64_t leaves = 0;
    for (int row = 1; row <= 8; ++row) {
        for (int col = 1; col <= 8; ++col) {
            if (!mover.marked(row, col)) continue;
            Mover moved = mover;
            Other replier = other;
            moved.placeDisc(row, col, replier, silent());
            // A position after the last ply is a leaf whatever it holds: nobody reads the
            // marks a hand-over would compute for it, so it gets none (as no move generator
            // runs at a leaf of the bitboard perft the benchmark compares with).
            if (depth == 1) {
                ++leaves;
                continue;
            }
            moved.copyBoardTo(replier);
            replier.scanMoves();
            leaves += next(replier, moved, depth - 1);
        }
    }
    return leaves;
}

std::uint64_t whiteToMove(const AiSide& ai, const YourSide& you, int depth);

std::uint64_t blackToMove(const YourSide& you, const AiSide& ai, int depth) {
    if (depth == 0) return 1;
    return expand<YourSide, AiSide>(you, ai, depth, &whiteToMove);
}

std::uint64_t whiteToMove(const AiSide& ai, const YourSide& you, int depth) {
    if (depth == 0) return 1;
    return expand<AiSide, YourSide>(ai, you, depth, &blackToMove);
}

}  // namespace

std::uint64_t perft(const YourSide& you, const AiSide& ai, bool blackMoves, int depth) {
    return blackMoves ? blackToMove(you, ai, depth) : whiteToMove(ai, you, depth);
}

std::uint64_t perftFromStart(int depth) {
    AiSide ai;
    YourSide you;
    ai.reset();
    you.reset();
    return perft(you, ai, true, depth);
}
