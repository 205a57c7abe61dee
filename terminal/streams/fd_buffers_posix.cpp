#include "terminal/streams/fd_buffers_posix.h"

#include <utility>

#include "terminal/io/fd_io_posix.h"

FdOutputBuffer::FdOutputBuffer(int fd, AmbiguousWidth ambiguous, std::shared_ptr<ScreenLine> line)
    : fd_(fd), line_(std::move(line)) {
    if (ambiguous == AmbiguousWidth::Narrow) padder_.emplace();
}

FdOutputBuffer::~FdOutputBuffer() {
    drain();
    if (padder_) {
        padded_.clear();
        padder_->finish(padded_);
        writeAll(fd_, padded_);
    }
}

void FdOutputBuffer::pass(std::string_view bytes) {
    if (padder_) {
        padded_.clear();
        padder_->feed(bytes, padded_);
        bytes = padded_;
    }
    writeAll(fd_, bytes);
    if (line_) line_->wrote(bytes);
}
