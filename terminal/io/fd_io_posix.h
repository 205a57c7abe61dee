// Reading and writing POSIX descriptors for the terminal layer. Write errors (a closed pipe, a
// full disk) end the write and are dropped: the game goes on, as it does when any console write
// fails.
#pragma once

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

inline void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// One read of up to `size` bytes, retried when a signal cut it short. 0 is the end of the input;
// an error counts as the end too.
inline std::size_t readSome(int fd, char* buffer, std::size_t size) {
    ssize_t n = 0;
    do {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// How many bytes `fd` holds ready that were not read yet (0 when it cannot tell).
inline std::size_t bytesWaiting(int fd) {
    int count = 0;
    return ioctl(fd, FIONREAD, &count) == 0 && count > 0 ? static_cast<std::size_t>(count) : 0;
}

// How many columns wide the terminal's window is (0 when it cannot tell).
inline int windowWidth(int fd) {
    winsize size{};
    return ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}
