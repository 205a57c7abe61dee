#include "terminal/streams/fd_buffers_posix.h"

#include <utility>

FdOutputBuffer::FdOutputBuffer(int fd, std::unique_ptr<Transcoder> toTerminal, std::shared_ptr<ScreenLine> line)
    : out_(fd, std::move(line)), toTerminal_(std::move(toTerminal)) {}

FdOutputBuffer::~FdOutputBuffer() {
    drain();
    if (toTerminal_) {
        converted_.clear();
        toTerminal_->finish(converted_);
        out_.write(converted_);
    }
}

void FdOutputBuffer::pass(std::string_view bytes) {
    if (toTerminal_) {
        converted_.clear();
        toTerminal_->feed(bytes, converted_);
        bytes = converted_;
    }
    out_.write(bytes);
}

FdInputBuffer::FdInputBuffer(std::unique_ptr<TerminalInput> input, std::unique_ptr<Transcoder> fromTerminal)
    : input_(std::move(input)), fromTerminal_(std::move(fromTerminal)) {}

bool FdInputBuffer::refill(std::string& out) {
    if (!fromTerminal_) return input_->read(out);
    raw_.clear();
    const bool more = input_->read(raw_);
    fromTerminal_->feed(raw_, out);
    if (!more) fromTerminal_->finish(out);
    return more;
}
