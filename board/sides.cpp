#include "board/sides.h"

const SideColours AiSide::kColours = {Cell::White, Cell::Black,
                                      "\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1"
                                      "AI set is error..."};  // 　　　　AI set is error...

const SideColours YourSide::kColours = {Cell::Black, Cell::White,
                                        "\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1"
                                        "Your set is error..."};  // 　　　　Your set is error...

// In a match these marks are never read: black moves first, and the hand-over after black's move
// scans white's own marks before white's turn. They are set all the same so that a side just
// reset is, on its own, ready for a turn from the initial position, as the rules define reset
// for both colours alike.
void AiSide::reset() { resetAs({{3, 5}, {4, 6}, {5, 3}, {6, 4}}); }

PlaceResult AiSide::placeDisc(int row, int col, YourSide& opponent, std::ostream& out) {
    return placeDiscAs(kColours, row, col, opponent, out);
}

void YourSide::reset() {
    resetAs({{3, 4}, {4, 3}, {5, 6}, {6, 5}});
    setUpBoard();
}

PlaceResult YourSide::placeDisc(int row, int col, AiSide& opponent, std::ostream& out) {
    return placeDiscAs(kColours, row, col, opponent, out);
}
