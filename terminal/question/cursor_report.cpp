#include "terminal/question/cursor_report.h"

#include <cstdlib>

namespace {

constexpr char kEscape = '\x1b';
constexpr std::size_t kMaxDigits = 5;  // no terminal has 100000 rows or columns

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool CursorReportFilter::continues(char c) const {
    if (held_.empty()) return c == kEscape;
    if (held_.size() == 1) return c == '[';
    // held_ is ESC [ digits [ ; digits ]
    const std::size_t semicolon = held_.find(';');
    const std::size_t digitsSince = semicolon == std::string::npos ? 2 : semicolon + 1;
    const std::size_t digits = held_.size() - digitsSince;
    if (isDigit(c)) return digits < kMaxDigits;
    if (c == ';') return semicolon == std::string::npos && digits > 0;
    return c == 'R' && semicolon != std::string::npos && digits > 0;
}

std::vector<CursorPosition> CursorReportFilter::feed(std::string_view bytes, std::string& out) {
    std::vector<CursorPosition> found;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (owed_ == 0) {
            out += c;
            continue;
        }
        if (!continues(c)) {
            // Not the report: what was held, and this byte, are ordinary input; the byte may
            // itself begin the report.
            out += held_;
            held_.clear();
            if (c == kEscape) {
                held_ += c;
            } else {
                out += c;
            }
            continue;
        }
        if (c != 'R') {
            held_ += c;
            continue;
        }
        const std::size_t semicolon = held_.find(';');
        found.push_back({std::atoi(held_.c_str() + 2), std::atoi(held_.c_str() + semicolon + 1)});
        held_.clear();
        --owed_;
    }
    return found;
}

void CursorReportFilter::finish(std::string& out) {
    out += held_;
    held_.clear();
}
