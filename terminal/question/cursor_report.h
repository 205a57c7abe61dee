// Takes a terminal's answers to cursor-position requests ("ESC [ row ; col R") out of what is
// read from the terminal, as many as are owed; every other byte passes on, in order. Used by the
// start-up question and, for answers that come late, by the input layer, so an answer is never
// read as something the player typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CursorPosition {
    int row;
    int col;
};

// The shape of one report, a byte at a time: ESC [ row ; col R, each number one to five digits.
// Plain data that never allocates, so that a signal handler can read reports off the terminal
// with it too.
class ReportScanner {
public:
    enum class Took {
        Other,   // the byte is no part of a report here: the scan starts again after it
        More,    // the byte continues a report
        Report,  // the byte ends one
    };
    Took take(char c);

private:
    int stage_ = 0;   // 0 outside, 1 after ESC, 2 in the row, 3 in the column
    int digits_ = 0;  // of the number being read
};

class CursorReportFilter {
public:
    // From now on `count` more whole reports are taken out.
    void expectReports(int count) { owed_ += count; }
    int owed() const { return owed_; }

    // Appends to `out` every byte of `bytes` that is not part of an owed report. Bytes that may
    // yet turn out to be a report are held until the next feed tells. Returns the positions of
    // the reports completed in this feed, in order.
    std::vector<CursorPosition> feed(std::string_view bytes, std::string& out);

    // The input has ended: held bytes were no report after all and go to `out`.
    void finish(std::string& out);

    // Where the scan of the bytes held stands: a report may be half read.
    const ReportScanner& scanner() const { return scanner_; }

private:
    int owed_ = 0;
    std::string held_;
    ReportScanner scanner_;
};
