// The lock that keeps two game processes from replacing the same Score.txt at once. It goes with
// its holder, crash included, and leaves nothing behind: on POSIX it is held on the folder
// itself; on Windows, which cannot lock a folder, on "Score.txt.lock", which Windows deletes as
// soon as its holder's handle closes. Hold it only for the re-read and the write, never while waiting
// for the player.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class ScoreFileLock {
public:
    enum class State {
        Held,         // this process alone may now replace the file
        Busy,         // another process held it for the whole wait: leave the file alone
        Unavailable,  // the folder cannot be locked at all (no permission to open it, a file
                      // system without locks; on Windows a folder or a read-only file named
                      // Score.txt.lock): write without the lock rather than never
    };

    // Tries for up to `wait` to lock the folder that holds `filePath`.
    explicit ScoreFileLock(const std::string& filePath,
                           std::chrono::milliseconds wait = std::chrono::seconds(3));
    ~ScoreFileLock();  // releases the lock
    ScoreFileLock(const ScoreFileLock&) = delete;
    ScoreFileLock& operator=(const ScoreFileLock&) = delete;

    State state() const { return state_; }

private:
    State state_ = State::Unavailable;
    std::intptr_t handle_ = -1;  // the platform's handle of what is locked
};
