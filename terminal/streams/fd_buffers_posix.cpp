#include "terminal/streams/fd_buffers_posix.h"

#include "terminal/io/fd_io_posix.h"

FdOutputBuffer::FdOutputBuffer(int fd, AmbiguousWidth ambiguous) : fd_(fd) {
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
    if (!padder_) {
        writeAll(fd_, bytes);
        return;
    }
    padded_.clear();
    padder_->feed(bytes, padded_);
    writeAll(fd_, padded_);
}
