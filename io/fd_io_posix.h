// Reading and writing POSIX descriptors, for the terminal layer and for Score.txt. A write goes
// on until all of it is out, through a signal that cuts it short; where it fails, the terminal
// drops the error and the game goes on (as it does when any console write fails), and
// Score.txt's replace tells the player.
#pragma once

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

// Writes all of `bytes` to `fd` through `write` (a function like ::write). 0 when all went out;
// otherwise the errno of the write that failed, ENOSPC for one that wrote nothing.
template <class Write>
int writeAllThrough(const Write& write, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// writeAllThrough the system's own write.
inline int writeAll(int fd, std::string_view bytes) { return writeAllThrough(::write, fd, bytes); }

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
