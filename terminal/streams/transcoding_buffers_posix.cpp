/*
 * Each direction empties one scratch string before every piece, while the transcoder keeps its
 * state from piece to piece and is finished once, at the end.
 */
#include "terminal/streams/transcoding_buffers_posix.h"

#include <utility>

#include "terminal/io/fd_io_posix.h"

Utf8OutputBuffer::Utf8OutputBuffer(int fd, AmbiguousWidth ambiguous, std::shared_ptr<ScreenLine> line)
    : fd_(fd), line_(std::move(line)), transcoder_(ambiguous) {}

Utf8OutputBuffer::~Utf8OutputBuffer() {
    // Draining feeds the transcoder the last bytes, so finish must come after it.
    drain();
    encoded_.clear();
    transcoder_.finish(encoded_);
    writeAll(fd_, encoded_);
}

void Utf8OutputBuffer::pass(std::string_view gb) {
    encoded_.clear();
    transcoder_.feed(gb, encoded_);
    writeAll(fd_, encoded_);
    if (line_) line_->wrote(encoded_);
}

bool Utf8InputBuffer::refill(std::string& out) {
    raw_.clear();
    const bool more = input_->read(raw_);
    transcoder_.feed(raw_, out);
    if (!more) transcoder_.finish(out);
    return more;
}
