/*
 * Composes each line as a GBK byte string and writes it to the stream from top to bottom. The rule
 * and the column numbers are built once, since they repeat unchanged. The squares come from the
 * chosen copy, while the counts come from both sides whichever copy is drawn.
 */
#include "display/show_board.h"

#include <ostream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kIndent = "\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1";  // four 　
constexpr std::string_view kBar = "\xA9\xA6";                              // │
constexpr std::string_view kStroke = "\xA9\xA4";                           // ─
constexpr std::string_view kCornerLabel = "\xA1\xF5";                      // □
constexpr std::string_view kBlackCount = "Your (\xA1\xF1): ";              // Your (●): 
constexpr std::string_view kWhiteCount = "AI (\xA1\xF0): ";                // AI (○): 
constexpr std::string_view kCountGap = "      ";

// ⒈ .. ⒏ are consecutive in GBK: A2 B1 .. A2 B8.
std::string numberLabel(int n) { return std::string{'\xA2', static_cast<char>(0xB0 + n)}; }

// A border or rule: left end, then ten strokes joined by `junction`, then the right end.
std::string ruleLine(std::string_view left, std::string_view junction, std::string_view right) {
    std::string line(kIndent);
    line += left;
    // Ten strokes are the eight squares plus a label column at each side. Skipping the junction
    // before the first leaves nine, which with the two ends makes eleven, one for each bar of a
    // row.
    for (int square = 0; square < 10; ++square) {
        if (square > 0) line += junction;
        line += kStroke;
    }
    line += right;
    return line;
}

// Each number brings the bar on its left, and the last corner label is closed on both sides: 1 + 8
// + 2 = 11 bars around ten labels.
std::string columnNumbers() {
    std::string line(kIndent);
    line += kBar;
    line += kCornerLabel;
    for (int col = 1; col <= 8; ++col) line += std::string(kBar) + numberLabel(col);
    line += std::string(kBar) + std::string(kCornerLabel) + std::string(kBar);
    return line;
}

std::string rowLine(const SideBoard& board, int row) {
    // The label carries a bar on both sides, so the first cell follows it directly and only cells
    // 2 to 8 need a bar in front. Appending the same label again closes the row.
    const std::string label = std::string(kBar) + numberLabel(row) + std::string(kBar);
    std::string line = std::string(kIndent) + label;
    line += board.cellAt(row, 1);
    for (int col = 2; col <= 8; ++col) {
        line += kBar;
        line += board.cellAt(row, col);
    }
    return line + label;
}

}  // namespace

void showBoard(BoardCopy copy, const YourSide& you, const AiSide& ai, std::ostream& out) {
    // The two sides are different types, so one is cast to the shared base for the conditional to
    // yield a reference to it.
    const SideBoard& board = copy == BoardCopy::You ? static_cast<const SideBoard&>(you) : ai;
    const std::string rule = ruleLine("\xA9\xC0", "\xA9\xE0", "\xA9\xC8");  // ├ ┼ ┤
    const std::string numbers = columnNumbers();
    out << ruleLine("\xA9\xB0", "\xA9\xD0", "\xA9\xB4") << '\n';  // ┌ ┬ ┐
    out << numbers << '\n';
    for (int row = 1; row <= 8; ++row) {
        out << rule << '\n';
        out << rowLine(board, row);
        // The counts go in before the line break, so they extend rows 4 and 5 instead of adding
        // lines.
        if (row == 4) out << kCountGap << kBlackCount << you.discCount();
        if (row == 5) out << kCountGap << kWhiteCount << ai.discCount();
        out << '\n';
    }
    out << rule << '\n';
    out << numbers << '\n';
    out << ruleLine("\xA9\xB8", "\xA9\xD8", "\xA9\xBC") << '\n';  // └ ┴ ┘
}
