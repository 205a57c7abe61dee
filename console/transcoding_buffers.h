// Stream buffers over file descriptors that transcode between the game's GBK bytes and a UTF-8
// terminal. Output errors (a closed pipe, a full disk) are dropped: the game goes on, as it does
// when any console write fails. The descriptors are borrowed, not closed.
#pragma once

#include <streambuf>
#include <string>

#include "console/cursor_report.h"
#include "console/flushing_output_buffer.h"
#include "console/gb_to_utf8.h"
#include "console/refilling_input_buffer.h"
#include "console/utf8_to_gb.h"

// Takes GBK, writes UTF-8 to `fd` on every flush (and whenever its buffer fills), padded for
// the terminal's `ambiguous` width. A character cut by a flush waits for the rest of its bytes;
// the destructor writes out what is left.
class Utf8OutputBuffer : public FlushingOutputBuffer {
public:
    explicit Utf8OutputBuffer(int fd, AmbiguousWidth ambiguous = AmbiguousWidth::Narrow);
    ~Utf8OutputBuffer() override;

protected:
    void pass(std::string_view gb) override;

private:
    int fd_;
    GbToUtf8 transcoder_;
    std::string encoded_;
};

// Reads UTF-8 from `fd` and hands out GBK. The end of the input is final: once read() has
// reported it (or failed), every later read sees the end too. `typedAhead` (bytes already read
// from `fd`) comes first; `reports` takes out a cursor-position answer the terminal still owes.
class Utf8InputBuffer : public RefillingInputBuffer {
public:
    explicit Utf8InputBuffer(int fd, std::string typedAhead = {}, CursorReportFilter reports = {});

protected:
    bool refill(std::string& out) override;

private:
    // Passes `raw` through the report filter and the transcoder to `out`.
    void take(std::string_view raw, std::string& out);

    int fd_;
    std::string typedAhead_;
    CursorReportFilter reports_;
    std::string unfiltered_;
    Utf8ToGb transcoder_;
};
