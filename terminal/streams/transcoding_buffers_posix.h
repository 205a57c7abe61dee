// Stream buffers that transcode between the game's GBK bytes and a UTF-8 terminal. Output
// errors (a closed pipe, a full disk) are dropped: the game goes on, as it does when any console
// write fails. The output descriptor is borrowed, not closed.
#pragma once

#include <memory>
#include <streambuf>
#include <string>

#include "encoding/gb_to_utf8.h"
#include "encoding/utf8_to_gb.h"
#include "terminal/input/screen_line.h"
#include "terminal/input/terminal_input_posix.h"
#include "terminal/streams/flushing_output_buffer.h"
#include "terminal/streams/refilling_input_buffer.h"

// Takes GBK, writes UTF-8 to `fd` on every flush (and whenever its buffer fills), padded for
// the terminal's `ambiguous` width. A character cut by a flush waits for the rest of its bytes;
// the destructor writes out what is left.
class Utf8OutputBuffer : public FlushingOutputBuffer {
public:
    // Tells `line`, if any, what the terminal got.
    Utf8OutputBuffer(int fd, AmbiguousWidth ambiguous, std::shared_ptr<ScreenLine> line = nullptr);
    ~Utf8OutputBuffer() override;

protected:
    void pass(std::string_view gb) override;

private:
    int fd_;
    std::shared_ptr<ScreenLine> line_;
    GbToUtf8 transcoder_;
    std::string encoded_;
};

// Reads the terminal's UTF-8 and hands out GBK. The end of the input is final.
class Utf8InputBuffer : public RefillingInputBuffer {
public:
    explicit Utf8InputBuffer(std::unique_ptr<TerminalInput> input) : input_(std::move(input)) {}

protected:
    bool refill(std::string& out) override;

private:
    std::unique_ptr<TerminalInput> input_;
    std::string raw_;
    Utf8ToGb transcoder_;
};
