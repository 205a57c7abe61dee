#include "terminal/streams/fd_buffers_posix.h"

#include <new>

FdOutputBuffer::~FdOutputBuffer() {
    drain();
    try {
        screen_->finish();
    } catch (const std::bad_alloc&) {
        // A character cut short stays unwritten: the rest went out with the drain.
    }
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
