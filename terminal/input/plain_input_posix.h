// Input read as it comes, from a pipe, a file, or a terminal that edits its own lines: what
// the game reads where it does not hold the terminal.
#pragma once

#include <string>

#include "terminal/input/input_source.h"
#include "io/fd_io_posix.h"

class PlainInput : public InputSource {
public:
    explicit PlainInput(int fd) : fd_(fd) {}

    bool read(std::string& out) override {
        if (ended_) return false;
        char raw[4096];
        const std::size_t n = readSome(fd_, raw, sizeof raw);
        ended_ = n == 0;
        out.append(raw, n);
        return !ended_;
    }

private:
    int fd_;
    bool ended_ = false;
};
