/*
 * Feeds ClearSplitter one output in two pieces, cut at every position, and expects the same text
 * and clears in the same order each time.
 */
#include <gtest/gtest.h>

#include <string>

#include "terminal/screen/clear_splitter.h"

namespace {

TEST(ClearSplitter, FindsEveryClearWhereverTheOutputIsCut) {
    const std::string clear = CLEAR_SCREEN;
    const std::string output = "menu\n" + clear + clear + "board\x1b[x" + clear + "\x1b[H";
    const std::string expected = "menu\n||board\x1b[x|\x1b[H";  // "|" for each clear
    // Cuts at 0 and at the full size make one of the two feeds empty.
    for (std::size_t cut = 0; cut <= output.size(); ++cut) {
        ClearSplitter splitter;
        std::string seen;
        const auto text = [&](std::string_view piece) { seen += piece; };
        const auto cleared = [&] { seen += '|'; };
        splitter.feed(std::string_view(output).substr(0, cut), text, cleared);
        splitter.feed(std::string_view(output).substr(cut), text, cleared);
        // A tail held back by feed comes out only here, so the comparison must follow.
        splitter.finish(text);
        EXPECT_EQ(seen, expected) << "cut at " << cut;
    }
}

}  // namespace
