// Writing all of a piece of output to a POSIX descriptor. Errors (a closed pipe, a full disk)
// end the write and are dropped: the game goes on, as it does when any console write fails.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>

inline void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}
