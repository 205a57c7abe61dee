// Takes a terminal's answer to a cursor-position request ("ESC [ row ; col R") out of what is
// read from the terminal, while one is owed; every other byte passes on, in order. Used by the
// start-up question about character widths and, when its answer is late, by the input layer,
// so a late answer is never read as something the player typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct CursorPosition {
    int row;
    int col;
};

class CursorReportFilter {
public:
    // From now on the next whole report is taken out.
    void expectReport() { owed_ = true; }
    bool owed() const { return owed_; }

    // Appends to `out` every byte of `bytes` that is not part of the owed report. Bytes that
    // may yet turn out to be the report are held until the next feed tells. Returns the
    // position when the report is completed in this feed; the rest of `bytes` goes on to `out`.
    std::optional<CursorPosition> feed(std::string_view bytes, std::string& out);

    // The input has ended: held bytes were no report after all and go to `out`.
    void finish(std::string& out);

private:
    // Whether `held_` + `c` can still begin a report.
    bool continues(char c) const;

    bool owed_ = false;
    std::string held_;
};
