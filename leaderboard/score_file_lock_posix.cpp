/*
 * Takes the folder's lock by retrying a non-blocking flock until a deadline; handle_ keeps the
 * descriptor only when the lock is held, and the destructor closes it.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "leaderboard/replace_file.h"
#include "leaderboard/score_file_lock.h"

namespace {

constexpr auto kRetryEvery = std::chrono::milliseconds(10);

}  // namespace

ScoreFileLock::ScoreFileLock(const std::string& filePath, std::chrono::milliseconds wait) {
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, which would
    // prolong the lock.
    const int fd = ::open(directoryOf(filePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // Unavailable
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            state_ = State::Held;
            handle_ = fd;
            return;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) break;  // Unavailable
        // Checked after a try, so a wait of 0 still makes one attempt.
        if (std::chrono::steady_clock::now() >= deadline) {
            state_ = State::Busy;
            break;
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
    ::close(fd);
}

ScoreFileLock::~ScoreFileLock() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));  // closing the folder releases it
}
