// Stream buffers over POSIX descriptors that pass the game's GBK bytes unchanged: the console
// when the locale is not UTF-8. Output goes out at every flush and whenever the buffer fills,
// one write(2) each; errors are dropped. The descriptors are borrowed, not closed.
#pragma once

#include <string>
#include <string_view>

#include "console/flushing_output_buffer.h"
#include "console/refilling_input_buffer.h"

class FdOutputBuffer : public FlushingOutputBuffer {
public:
    explicit FdOutputBuffer(int fd) : fd_(fd) {}
    ~FdOutputBuffer() override { drain(); }

protected:
    void pass(std::string_view bytes) override;

private:
    int fd_;
};

// Reads as the bytes come (a line at a time from a terminal). The end is final.
class FdInputBuffer : public RefillingInputBuffer {
public:
    explicit FdInputBuffer(int fd) : fd_(fd) {}

protected:
    bool refill(std::string& out) override;

private:
    int fd_;
};
