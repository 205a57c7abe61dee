// Where a POSIX output buffer's bytes go: the terminal's descriptor (borrowed, not closed), with
// write errors dropped so the game goes on; and the ScreenLine, if there is one, told what the
// terminal got.
#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "terminal/input/screen_line.h"
#include "terminal/io/fd_io_posix.h"

class TerminalWriter {
public:
    TerminalWriter(int fd, std::shared_ptr<ScreenLine> line) : fd_(fd), line_(std::move(line)) {}

    void write(std::string_view bytes) const {
        writeAll(fd_, bytes);
        if (line_) line_->wrote(bytes);
    }

private:
    int fd_;
    std::shared_ptr<ScreenLine> line_;
};
