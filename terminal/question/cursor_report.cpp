/*
 * Recognises cursor reports a byte at a time and lifts them out of the input, however the reads
 * cut it up. The scanner keeps only its stage and a digit count, while the filter keeps the bytes
 * themselves so that it can give them back when the shape breaks. The two move together: held_ is
 * non-empty exactly while the scanner is past stage 0.
 */
#include "terminal/question/cursor_report.h"

#include <cassert>
#include <cstdlib>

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
            // A sixth digit falls through to the reset, so ESC[123456;2R passes on as input.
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
    // The breaking byte may be an ESC that starts a report; feed therefore offers it a second
    // time.
    stage_ = 0;
    return Took::Other;
}

std::vector<CursorPosition> CursorReportFilter::feed(std::string_view bytes, std::string& out) {
    std::vector<CursorPosition> found;
    for (const char c : bytes) {
        // Nothing can be held here: the count reaches zero only when a report completes, which
        // empties held_.
        if (owed_ == 0) {
            out += c;
            continue;
        }
        switch (scanner_.take(c)) {
            case ReportScanner::Took::More:
                held_ += c;
                break;
            case ReportScanner::Took::Report: {
                const std::size_t semicolon = held_.find(';');
                // held_ lacks the final R. For ESC[24;13R the row starts at index 2, the semicolon
                // is at 4 and the column is read from 5.
                found.push_back({std::atoi(held_.c_str() + 2), std::atoi(held_.c_str() + semicolon + 1)});
                held_.clear();
                --owed_;
                assert(owed_ >= 0);  // a report is taken out only while one is owed
                break;
            }
            case ReportScanner::Took::Other:
                // Not the report: what was held, and this byte, are ordinary input; the byte
                // may itself begin the report.
                out += held_;
                held_.clear();
                if (scanner_.take(c) == ReportScanner::Took::More) {
                    held_ += c;
                } else {
                    out += c;
                }
                break;
        }
    }
    return found;
}

// The count owed stays as it is; only the half-read report is given up.
void CursorReportFilter::finish(std::string& out) {
    out += held_;
    held_.clear();
    scanner_ = ReportScanner();
}
