// Stream buffers over POSIX descriptors for a console that speaks the game's GBK: the bytes pass
// unchanged, but for the padding a GBK terminal that draws ambiguous characters one column wide
// needs. Output goes out at every flush and whenever the buffer fills, one write(2) each;
// errors are dropped. The output descriptor is borrowed, not closed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "encoding/ambiguous_width.h"
#include "encoding/padded_gb.h"
#include "terminal/input/screen_line.h"
#include "terminal/input/terminal_input_posix.h"
#include "terminal/streams/flushing_output_buffer.h"
#include "terminal/streams/refilling_input_buffer.h"

class FdOutputBuffer : public FlushingOutputBuffer {
public:
    // Pads for a terminal that draws ambiguous characters `ambiguous` wide (Narrow only); tells
    // `line`, if any, what the terminal got.
    FdOutputBuffer(int fd, AmbiguousWidth ambiguous, std::shared_ptr<ScreenLine> line = nullptr);
    ~FdOutputBuffer() override;

protected:
    void pass(std::string_view bytes) override;

private:
    int fd_;
    std::shared_ptr<ScreenLine> line_;
    std::optional<PaddedGb> padder_;
    std::string padded_;
};

// The terminal's bytes as they come (a line at a time from a terminal). The end is final.
class FdInputBuffer : public RefillingInputBuffer {
public:
    explicit FdInputBuffer(std::unique_ptr<TerminalInput> input) : input_(std::move(input)) {}

protected:
    bool refill(std::string& out) override { return input_->read(out); }

private:
    std::unique_ptr<TerminalInput> input_;
};
