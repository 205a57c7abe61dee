#include "terminal/streams/fd_buffers_posix.h"

#include <cassert>
#include <utility>

#include "encoding/utf8_to_gb.h"

FdOutputBuffer::~FdOutputBuffer() {
    drain();
    screen_->finish();
}

bool FdInputBuffer::refill(std::string& out) {
    raw_.clear();
    const bool more = input_->read(raw_);
    // The encoding asked after the read: the read may have learnt it. It only ever turns out to
    // be UTF-8 where GBK was taken (no decision goes back), and does so between two lines.
    const bool utf8 = input_->encoding() == Encoding::Utf8;
    assert(utf8 || !fromUtf8_);
    if (utf8 && !fromUtf8_) fromUtf8_ = std::make_unique<Utf8ToGb>();
    if (!fromUtf8_) {
        out += raw_;
        return more;
    }
    fromUtf8_->feed(raw_, out);
    if (!more) fromUtf8_->finish(out);
    return more;
}
