/*
 * Feeds the filter whole, broken and unrelated escape sequences, and checks that just the one owed
 * report is removed while other bytes come through in order.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/cursor_report.h"

namespace {

struct FilterCase {
    const char* name;
    std::string read;    // what the terminal sent
    std::string passed;  // what the game reads
    int col;             // of the report taken out; 0 when none
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class CursorReportFilterCases : public ::testing::TestWithParam<FilterCase> {};

// Split at every point, the same bytes pass and the same report is taken.
TEST_P(CursorReportFilterCases, TakesOutOnlyTheOwedReport) {
    const FilterCase& c = GetParam();
    // Both ends are included, so either feed may be empty; the six bytes of ESC[1;3R give seven
    // cuts.
    for (std::size_t cut = 0; cut <= c.read.size(); ++cut) {
        CursorReportFilter filter;
        filter.expectReport();
        std::string passed;
        auto first = filter.feed(c.read.substr(0, cut), passed);
        auto second = filter.feed(c.read.substr(cut), passed);
        // An unfinished start such as ESC[5; is held back by feed and reaches the output only
        // here.
        filter.finish(passed);
        EXPECT_EQ(passed, c.passed) << "cut at " << cut;
        // One report is owed, so at most one of the two feeds returns a position.
        const auto found = first ? first : second;
        EXPECT_EQ(found ? found->col : 0, c.col) << "cut at " << cut;
        EXPECT_EQ(filter.owed(), c.col == 0) << "cut at " << cut;
    }
}

// In the repeated case the second report passes because the first has settled the debt. After a
// doubled ESC, the first passes and the second opens the report.
INSTANTIATE_TEST_SUITE_P(
    Input, CursorReportFilterCases,
    ::testing::Values(
        FilterCase{"ReportAlone", "\x1b[1;3R", "", 3},
        FilterCase{"TypedBeforeAndAfter", "1\n\x1b[24;2R3\n", "1\n3\n", 2},
        FilterCase{"OnlyTheFirstReportIsTaken", "\x1b[1;2R\x1b[1;2R", "\x1b[1;2R", 2},
        FilterCase{"OtherEscapeSequencesPass", "\x1b[A\x1bOP\x1b[12~x", "\x1b[A\x1bOP\x1b[12~x", 0},
        FilterCase{"EscapeThenTheReport", "\x1b\x1b[5;2R", "\x1b", 2},
        FilterCase{"NoColumn", "\x1b[5;R", "\x1b[5;R", 0},
        FilterCase{"TooManyDigits", "\x1b[123456;2R", "\x1b[123456;2R", 0},
        FilterCase{"CutShortByTheEnd", "ok\x1b[5;", "ok\x1b[5;", 0}));

TEST(CursorReportFilter, PassesEverythingWhenNothingIsOwed) {
    CursorReportFilter filter;
    std::string passed;
    EXPECT_FALSE(filter.feed("\x1b[1;2R", passed));
    EXPECT_EQ(passed, "\x1b[1;2R");
}

}  // namespace
