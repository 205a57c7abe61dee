#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "leaderboard/read_score_file.h"

std::optional<std::string> readScoreFile(const std::string& path, std::size_t limit) {
    // Non-blocking, so that a FIFO opens at once instead of waiting for a writer; what it is
    // is asked of the open file itself, so nothing can be swapped in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::string bytes;
    // Room for all that will be read, at once: one allocation however large the file.
    if (ok && info.st_size > 0) bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), limit));
    char chunk[65536];
    while (ok && bytes.size() < limit) {
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, limit - bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return bytes;
}
