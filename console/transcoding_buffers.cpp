#include "console/transcoding_buffers.h"

#include <errno.h>
#include <unistd.h>

#include <utility>

Utf8OutputBuffer::Utf8OutputBuffer(int fd, AmbiguousWidth ambiguous) : fd_(fd), transcoder_(ambiguous) {}

Utf8OutputBuffer::~Utf8OutputBuffer() {
    drain();
    encoded_.clear();
    transcoder_.finish(encoded_);
    writeAll(encoded_);
}

void Utf8OutputBuffer::pass(std::string_view gb) {
    encoded_.clear();
    transcoder_.feed(gb, encoded_);
    writeAll(encoded_);
}

void Utf8OutputBuffer::writeAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

Utf8InputBuffer::Utf8InputBuffer(int fd, std::string typedAhead, CursorReportFilter reports)
    : fd_(fd), typedAhead_(std::move(typedAhead)), reports_(std::move(reports)) {}

void Utf8InputBuffer::take(std::string_view raw) {
    unfiltered_.clear();
    reports_.feed(raw, unfiltered_);
    transcoder_.feed(unfiltered_, decoded_);
}

Utf8InputBuffer::int_type Utf8InputBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    decoded_.clear();
    if (!typedAhead_.empty()) {
        take(typedAhead_);
        typedAhead_.clear();
    }
    char raw[4096];
    while (decoded_.empty() && !ended_) {
        const ssize_t n = ::read(fd_, raw, sizeof raw);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended_ = true;
            unfiltered_.clear();
            reports_.finish(unfiltered_);
            transcoder_.feed(unfiltered_, decoded_);
            transcoder_.finish(decoded_);
        } else {
            take(std::string_view(raw, static_cast<std::size_t>(n)));
        }
    }
    if (decoded_.empty()) return traits_type::eof();
    setg(decoded_.data(), decoded_.data(), decoded_.data() + decoded_.size());
    return traits_type::to_int_type(*gptr());
}
