// A terminal's answers to cursor position requests (the cursor position report, CPR: "ESC [ row ;
// col R", asked for with DSR, "ESC [ 6 n"), taken out of what is read from the terminal, as many as
// are owed; every other byte passes on, in order, so an answer is never read as something the
// player typed. Plain data that takes no memory of its own: a signal handler reads reports off
// the terminal with it too (owed_answers_posix.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct CursorPosition {
    int row;
    int col;
};

// The shape of one report, a byte at a time: ESC [ row ; col R, each number one to five digits.
class ReportScanner {
public:
    enum class Took {
        Other,   // the byte is no part of a report here: the scan starts again after it
        More,    // the byte continues a report
        Report,  // the byte ends one
    };
    Took take(char c);

    // The most bytes a report holds before its final R.
    static constexpr std::size_t LONGEST = 2 + 5 + 1 + 5;

private:
    int stage_ = 0;   // 0 outside, 1 after ESC, 2 in the row, 3 in the column
    int digits_ = 0;  // of the number being read
};

class CursorReportFilter {
public:
    // From now on `count` more whole reports are taken out.
    void expectReports(int count) { owed_ += count; }
    int owed() const { return owed_; }

    // One byte read from the terminal: a byte that is no part of an owed report goes to
    // `typed(c)`, with those held before it that turned out to be none; each owed report it
    // completes goes to `report(position)`. Bytes that may yet be a report are held until a later
    // byte tells.
    template <class Typed, class Report>
    void take(char c, const Typed& typed, const Report& report);

    // The same for every byte of `bytes`, typed bytes appended to `out`: the reports completed.
    std::vector<CursorPosition> feed(std::string_view bytes, std::string& out);

    // The input has ended: held bytes were no report after all.
    template <class Typed>
    void finish(const Typed& typed) {
        for (std::size_t i = 0; i < heldSize_; ++i) typed(held_[i]);
        heldSize_ = 0;
        scanner_ = ReportScanner();
    }
    void finish(std::string& out) {
        finish([&](char c) { out += c; });
    }

private:
    CursorPosition heldPosition() const;

    int owed_ = 0;
    char held_[ReportScanner::LONGEST];
    std::size_t heldSize_ = 0;
    ReportScanner scanner_;
};

template <class Typed, class Report>
void CursorReportFilter::take(char c, const Typed& typed, const Report& report) {
    if (owed_ == 0) {
        typed(c);
        return;
    }
    switch (scanner_.take(c)) {
        case ReportScanner::Took::More:
            held_[heldSize_++] = c;  // the scanner ends a report within LONGEST bytes
            return;
        case ReportScanner::Took::Report:
            report(heldPosition());
            heldSize_ = 0;
            --owed_;
            return;
        case ReportScanner::Took::Other:
            // Not the report: what was held, and this byte, are ordinary input; the byte may
            // itself begin the report.
            for (std::size_t i = 0; i < heldSize_; ++i) typed(held_[i]);
            heldSize_ = 0;
            if (scanner_.take(c) == ReportScanner::Took::More) {
                held_[heldSize_++] = c;
            } else {
                typed(c);
            }
            return;
    }
}
