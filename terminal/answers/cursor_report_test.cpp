/*
 * Feeds byte strings to a CursorReportFilter and checks both of its outputs: the bytes appended to
 * the passed string and the positions returned. The table's cases run through one parameterized
 * body, which gives a fresh filter its owed count, feeds it two pieces and then finishes it. A
 * separate test leaves out the owed count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/answers/cursor_report.h"

namespace {

struct FilterCase {
    const char* name;
    std::string read;    // what the terminal sent
    std::string passed;  // what the game reads
    std::vector<int> cols;  // of the reports taken out
};

// Found by GoogleTest through argument-dependent lookup, so a failing case is shown by its name.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class CursorReportFilterCases : public ::testing::TestWithParam<FilterCase> {};

// Two reports owed. Split at every point, the same bytes pass and the same reports are taken.
TEST_P(CursorReportFilterCases, TakesOutOnlyTheOwedReports) {
    const FilterCase& c = GetParam();
    // Both ends count: the six bytes of ReportAlone give seven cuts, the first and last with an
    // empty piece.
    for (std::size_t cut = 0; cut <= c.read.size(); ++cut) {
        CursorReportFilter filter;
        filter.expectReports(2);
        std::string passed;
        std::vector<int> cols;
        for (const std::string& piece : {c.read.substr(0, cut), c.read.substr(cut)}) {
            for (const CursorPosition& found : filter.feed(piece, passed)) cols.push_back(found.col);
        }
        // Lets go of an unfinished sequence still held: in CutShortByTheEnd, `\x1b[5;` could yet
        // have become a report.
        filter.finish(passed);
        EXPECT_EQ(passed, c.passed) << "cut at " << cut;
        EXPECT_EQ(cols, c.cols) << "cut at " << cut;
        // Rejected sequences use up nothing: NoColumn still owes 2, ReportAlone 1.
        EXPECT_EQ(filter.owed(), 2 - static_cast<int>(c.cols.size())) << "cut at " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Input, CursorReportFilterCases,
    ::testing::Values(
        FilterCase{"ReportAlone", "\x1b[1;3R", "", {3}},
        FilterCase{"TypedBeforeBetweenAndAfter", "1\n\x1b[24;2R3\x1b[24;13R\n", "1\n3\n", {2, 13}},
        FilterCase{"OnlyTheOwedReportsAreTaken", "\x1b[1;2R\x1b[1;3R\x1b[1;4R", "\x1b[1;4R", {2, 3}},
        FilterCase{"OtherEscapeSequencesPass", "\x1b[A\x1bOP\x1b[12~x", "\x1b[A\x1bOP\x1b[12~x", {}},
        FilterCase{"EscapeThenTheReport", "\x1b\x1b[5;2R", "\x1b", {2}},
        FilterCase{"NoColumn", "\x1b[5;R", "\x1b[5;R", {}},
        FilterCase{"NoRow", "\x1b[;5R", "\x1b[;5R", {}},
        FilterCase{"TwoSemicolons", "\x1b[5;;5R", "\x1b[5;;5R", {}},
        FilterCase{"FiveDigitsAreStillAReport", "\x1b[12345;99999R", "", {99999}},
        FilterCase{"TooManyDigits", "\x1b[123456;2R", "\x1b[123456;2R", {}},
        FilterCase{"CutShortByTheEnd", "ok\x1b[5;", "ok\x1b[5;", {}}));

TEST(CursorReportFilter, PassesEverythingWhenNothingIsOwed) {
    CursorReportFilter filter;
    std::string passed;
    EXPECT_TRUE(filter.feed("\x1b[1;2R", passed).empty());
    // Checked without finish(): with nothing owed, feed() itself must hold no byte back.
    EXPECT_EQ(passed, "\x1b[1;2R");
}

}  // namespace
