#include <windows.h>

#include <thread>

#include "leaderboard/score_file_lock.h"
#include "leaderboard/wide_path_windows.h"

namespace {

constexpr auto kRetryEvery = std::chrono::milliseconds(10);
constexpr DWORD kNeverALock = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY;

// A folder cannot be locked here; a file beside Score.txt that no one can share and that
// Windows deletes when its holder's handle closes (crash included) does the same.
HANDLE openLockFile(const std::wstring& path) {
    // A folder or a read-only file of that name is no lock anyone can take (and a folder must
    // never be opened to be deleted on close).
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNeverALock) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                       nullptr);
}

}  // namespace

ScoreFileLock::ScoreFileLock(const std::string& filePath, std::chrono::milliseconds wait) {
    const std::wstring path = widePath(filePath + ".lock");
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const HANDLE file = openLockFile(path);
        if (file != INVALID_HANDLE_VALUE) {
            state_ = State::Held;
            handle_ = reinterpret_cast<std::intptr_t>(file);
            return;
        }
        const DWORD error = GetLastError();
        // Held: another handle has it open, or it is being deleted as its holder lets go
        // (access denied while the deletion is pending). A folder or a read-only file of that
        // name denies access for good: that is a lock that cannot be taken, not a busy one.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        const bool held = error == ERROR_SHARING_VIOLATION ||
                          (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
                           (attributes & kNeverALock) == 0);
        if (!held) return;  // Unavailable
        if (std::chrono::steady_clock::now() >= deadline) {
            state_ = State::Busy;
            return;
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
}

ScoreFileLock::~ScoreFileLock() {
    if (state_ == State::Held) CloseHandle(reinterpret_cast<HANDLE>(handle_));  // deletes the file
}
