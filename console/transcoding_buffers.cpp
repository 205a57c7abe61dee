/*
 * Moves bytes between a descriptor and the transcoders through scratch strings that are cleared
 * before each use. Input passes the report filter before it is decoded, so a cursor answer is
 * taken out while it is still raw terminal bytes.
 */
#include "console/transcoding_buffers.h"

#include <utility>

#include "console/fd_io_posix.h"

Utf8OutputBuffer::Utf8OutputBuffer(int fd, AmbiguousWidth ambiguous) : fd_(fd), transcoder_(ambiguous) {}

Utf8OutputBuffer::~Utf8OutputBuffer() {
    // Draining comes first: finish() tells the transcoder that no more bytes follow.
    drain();
    encoded_.clear();
    transcoder_.finish(encoded_);
    writeAll(fd_, encoded_);
}

void Utf8OutputBuffer::pass(std::string_view gb) {
    encoded_.clear();
    transcoder_.feed(gb, encoded_);
    writeAll(fd_, encoded_);
}

Utf8InputBuffer::Utf8InputBuffer(int fd, std::string typedAhead, CursorReportFilter reports)
    : fd_(fd), typedAhead_(std::move(typedAhead)), reports_(std::move(reports)) {}

void Utf8InputBuffer::take(std::string_view raw, std::string& out) {
    unfiltered_.clear();
    reports_.feed(raw, unfiltered_);
    transcoder_.feed(unfiltered_, out);
}

bool Utf8InputBuffer::refill(std::string& out) {
    if (!typedAhead_.empty()) {
        take(typedAhead_, out);
        typedAhead_.clear();
        return true;
    }
    char raw[4096];
    const std::size_t n = readSome(fd_, raw, sizeof raw);
    if (n == 0) {
        unfiltered_.clear();
        // The filter finishes before the transcoder, because bytes it was holding back may
        // complete a character.
        reports_.finish(unfiltered_);
        transcoder_.feed(unfiltered_, out);
        transcoder_.finish(out);
        return false;
    }
    take(std::string_view(raw, n), out);
    return true;
}
