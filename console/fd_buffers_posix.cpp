/*
 * Moves bytes unchanged between the stream buffers and their descriptors; a read that brings
 * nothing reports the end.
 */
#include "console/fd_buffers_posix.h"

#include "console/fd_io_posix.h"

void FdOutputBuffer::pass(std::string_view bytes) { writeAll(fd_, bytes); }

bool FdInputBuffer::refill(std::string& out) {
    char raw[4096];
    const std::size_t n = readSome(fd_, raw, sizeof raw);
    out.append(raw, n);
    return n > 0;
}
