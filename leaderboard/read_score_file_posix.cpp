#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "leaderboard/read_score_file.h"

ScoreFileRead readScoreFile(const std::string& path, std::size_t limit) {
    // Non-blocking, so that a FIFO opens at once instead of waiting for a writer; what it is
    // is asked of the open file itself, so nothing can be swapped in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) return ScoreFileRead{};
        return ScoreFileRead::unreadable({FileProblem::Kind::System, errno});
    }
    struct stat info {};
    std::optional<FileProblem> problem;
    if (::fstat(fd, &info) != 0) {
        problem = FileProblem{FileProblem::Kind::System, errno};
    } else if (S_ISDIR(info.st_mode)) {
        problem = FileProblem{FileProblem::Kind::System, EISDIR};
    } else if (!S_ISREG(info.st_mode)) {
        problem = FileProblem{FileProblem::Kind::NotARegularFile, 0};
    }
    if (problem) {
        ::close(fd);
        return ScoreFileRead::unreadable(*problem);
    }
    ScoreFileRead read;
    read.state = ScoreFileRead::State::Read;
    // Room for all that will be read, at once: one allocation however large the file.
    if (info.st_size > 0) read.contents.reserve(std::min(static_cast<std::size_t>(info.st_size), limit));
    char chunk[65536];
    while (read.contents.size() < limit) {
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, limit - read.contents.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return ScoreFileRead::unreadable({FileProblem::Kind::System, error});
        }
        if (n == 0) break;
        read.contents.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return read;
}
