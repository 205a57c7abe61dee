/*
 * Recognises cursor reports byte by byte and separates them from other input. ReportScanner checks
 * only the shape; CursorReportFilter holds the bytes so far, and heldPosition reads the numbers
 * back from them at the final R. Both keep their state between feed calls, so a report split
 * across two chunks is still found.
 */
#include "terminal/answers/cursor_report.h"


namespace {

constexpr char kEscape = '\x1b';
constexpr std::size_t kMaxDigits = 5;  // no terminal has 100000 rows or columns

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

ReportScanner::Took ReportScanner::take(char c) {
    switch (stage_) {
        case 0:
            if (c == kEscape) {
                stage_ = 1;
                return Took::More;
            }
            return Took::Other;
        case 1:
            if (c == '[') {
                stage_ = 2;
                digits_ = 0;
                return Took::More;
            }
            break;
        default:  // a number: the row, or after the semicolon the column
            if (isDigit(c) && digits_ < static_cast<int>(kMaxDigits)) {
                ++digits_;
                return Took::More;
            }
            if (c == ';' && stage_ == 2 && digits_ > 0) {
                stage_ = 3;
                digits_ = 0;
                return Took::More;
            }
            if (c == 'R' && stage_ == 3 && digits_ > 0) {
                stage_ = 0;
                return Took::Report;
            }
            break;
    }
    // An ESC that breaks a sequence also gives Other; the filter then offers it again, so ESC ESC
    // [ can still begin a report.
    stage_ = 0;
    return Took::Other;
}

CursorPosition CursorReportFilter::heldPosition() const {
    // ESC [ row ; col, as the scanner let it through.
    CursorPosition position{0, 0};
    int* number = &position.row;
    // Starts past ESC and [. Held "12;40" gives row 1, then 12, and after the semicolon col 4,
    // then 40.
    for (std::size_t i = 2; i < heldSize_; ++i) {
        if (held_[i] == ';') {
            number = &position.col;
        } else {
            *number = *number * 10 + (held_[i] - '0');
        }
    }
    return position;
}

std::vector<CursorPosition> CursorReportFilter::feed(std::string_view bytes, std::string& out) {
    std::vector<CursorPosition> found;
    for (const char c : bytes) {
        take(
            c, [&](char typed) { out += typed; }, [&](const CursorPosition& position) { found.push_back(position); });
    }
    return found;
}
