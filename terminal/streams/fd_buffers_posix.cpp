#include "terminal/streams/fd_buffers_posix.h"

FdOutputBuffer::~FdOutputBuffer() {
    drain();
    screen_->finish();
}

bool FdInputBuffer::refill(std::string& out) {
    raw_.clear();
    const bool more = input_->read(raw_);
    // As the Speech has it after the read: the read may have learnt it.
    Transcoder* const fromTerminal = speech_->in();
    feedThrough(fromTerminal, raw_, out);
    if (!more && fromTerminal) fromTerminal->finish(out);
    return more;
}
