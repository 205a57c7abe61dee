/*
 * Carries out each file step with one POSIX call, or a short loop round it, and turns errno into a
 * failure the leaderboard can branch on. Descriptors travel as Handle numbers: one from openToRead
 * or createNew is the caller's until close, one from lock until unlock. A status asked by name and
 * one asked of an open file are built by the same function, so their identities can be compared.
 * For a new file to outlast a power cut, sync comes before replace and syncFolder after it.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "io/fd_io_posix.h"
#include "leaderboard/file_system.h"

namespace {

// Sorts out the three errors a caller acts on; the rest stay Other. The kind is System even for a
// held lock, so a caller tells that case by Busy, not by LockBusy.
FileFailure failure(int error) {
    FileFailure failed;
    failed.problem = FileProblem{FileProblem::Kind::System, error};
    if (error == ENOENT) failed.because = FileFailure::Because::Missing;
    if (error == EEXIST) failed.because = FileFailure::Because::Taken;
    if (error == EWOULDBLOCK) failed.because = FileFailure::Because::Busy;
    return failed;
}

// Takes the result of a call just made: nothing may run in between that could change errno.
FileResult<Done> doneOr(int result) {
    if (result == 0) return Done{};
    return failure(errno);
}

FileStatus statusFrom(const struct stat& info) {
    FileStatus status;
    if (S_ISREG(info.st_mode)) {
        status.type = FileStatus::Type::File;
    } else if (S_ISLNK(info.st_mode)) {
        status.type = FileStatus::Type::Link;
    } else if (S_ISDIR(info.st_mode)) {
        status.type = FileStatus::Type::Folder;
    }
    // Inode numbers are unique only within one device, so both are needed; the colon keeps device
    // 1, inode 23 apart from device 12, inode 3.
    status.identity = std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
    status.mine = info.st_uid == ::geteuid();
    status.owner = info.st_uid;
    status.group = info.st_gid;
    // Drops the file type bits: 0100644, a regular file, becomes 0644.
    status.mode = info.st_mode & 07777;
    status.names = info.st_nlink;
    // A folder of mode 01777 counts; 0777 lacks the sticky bit and 0755 is not open to others, so
    // neither does.
    status.othersMayLink = S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
    return status;
}

class PosixFileSystem : public FileSystem {
public:
    std::string user() const override { return std::to_string(::geteuid()); }

    std::string folderOf(const std::string& path) const override {
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos) return ".";
        // The root keeps its slash: "/Score.txt" gives "/", while "saves/Score.txt" gives "saves".
        return slash == 0 ? "/" : path.substr(0, slash);
    }

    std::string_view lineEnd() const override { return "\n"; }

    FileProblem tooManyLinks() const override { return FileProblem{FileProblem::Kind::System, ELOOP}; }

    FileResult<FileStatus> lookAt(const std::string& path) override {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return failure(errno);
        return statusFrom(info);
    }

    FileResult<std::string> followLink(const std::string& path) override {
        // readlink cuts a long target short without an error, so a full buffer proves nothing: a
        // target of 256 bytes is read again with room for 512.
        for (std::size_t size = 256;; size *= 2) {
            std::vector<char> target(size);
            const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
            if (n < 0) return failure(errno);
            if (static_cast<std::size_t>(n) == target.size()) continue;  // it may be longer
            const std::string to(target.data(), static_cast<std::size_t>(n));
            if (!to.empty() && to[0] == '/') return to;
            // A relative target counts from the link's own folder, not the current one:
            // "saves/Score.txt" leading to "../old.txt" gives "saves/../old.txt".
            return folderOf(path) + "/" + to;
        }
    }

    FileResult<Handle> openToRead(const std::string& path) override {
        // Non-blocking, so that a FIFO opens at once instead of waiting for a writer; what it is
        // is asked of the open file itself, so nothing can be swapped in between.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return failure(errno);
        struct stat info {};
        int error = 0;
        FileProblem::Kind kind = FileProblem::Kind::System;
        if (::fstat(fd, &info) != 0) {
            error = errno;
        } else if (S_ISDIR(info.st_mode)) {
            error = EISDIR;
        } else if (!S_ISREG(info.st_mode)) {
            kind = FileProblem::Kind::NotARegularFile;
        }
        // Both are checked because a FIFO or device sets only the kind and leaves the error at 0.
        // On success the descriptor passes to the caller; otherwise it is closed here.
        if (error == 0 && kind == FileProblem::Kind::System) return Handle{fd};
        ::close(fd);
        FileFailure failed;
        failed.problem = FileProblem{kind, error};
        return failed;
    }

    FileResult<std::size_t> read(Handle file, char* buffer, std::size_t size) override {
        // A signal only repeats the read. A count below `size` is no sign of the end; only 0 is.
        for (;;) {
            const ssize_t n = ::read(static_cast<int>(file), buffer, size);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) return failure(errno);
        }
    }

    FileResult<FileStatus> statusOf(Handle file) override {
        struct stat info {};
        if (::fstat(static_cast<int>(file), &info) != 0) return failure(errno);
        return statusFrom(info);
    }

    FileResult<Done> close(Handle file) override { return doneOr(::close(static_cast<int>(file))); }

    FileResult<Handle> lock(Handle file, const std::string&) override {
        // A lock of the file's own open description: it stays with the copy made here once the
        // file is closed, and goes when the copy does (or the process).
        int result = 0;
        do {
            result = ::flock(static_cast<int>(file), LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        if (result != 0) return failure(errno);
        const int held = ::fcntl(static_cast<int>(file), F_DUPFD_CLOEXEC, 0);
        if (held < 0) {
            // Saved first, as the unlocking may overwrite errno. Closing nothing here, the caller
            // still has `file` open, and the lock would stay with it if not let go by hand.
            const int error = errno;
            ::flock(static_cast<int>(file), LOCK_UN);
            return failure(error);
        }
        return Handle{held};
    }

    // The lock goes with the last descriptor of that open file, so `file` itself must be closed as
    // well.
    void unlock(Handle lock) override { ::close(static_cast<int>(lock)); }

    FileResult<Handle> createNew(const std::string& path, std::uint32_t mode) override {
        // O_EXCL makes the open fail with EEXIST, told as Taken, where even a dangling link
        // stands, so nothing existing is opened or emptied.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                              static_cast<mode_t>(mode));
        if (fd < 0) return failure(errno);
        return Handle{fd};
    }

    FileResult<Done> mayWrite(const std::string& path) override {
        // AT_EACCESS asks for the effective user, the one a real open is judged by; without it the
        // real user would be asked.
        return doneOr(::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS));
    }

    FileResult<Done> setOwner(Handle file, std::uint32_t owner) override {
        // An id of -1 leaves that half alone: here the group, in setGroup the owner.
        return doneOr(::fchown(static_cast<int>(file), static_cast<uid_t>(owner), static_cast<gid_t>(-1)));
    }

    FileResult<Done> setGroup(Handle file, std::uint32_t group) override {
        return doneOr(::fchown(static_cast<int>(file), static_cast<uid_t>(-1), static_cast<gid_t>(group)));
    }

    FileResult<Done> setMode(Handle file, std::uint32_t mode) override {
        // The umask does not apply here, unlike in createNew. A change of owner or group can clear
        // the set-id bits, so the mode is best set after both.
        return doneOr(::fchmod(static_cast<int>(file), static_cast<mode_t>(mode)));
    }

    FileResult<Done> write(Handle file, std::string_view bytes) override {
        // The error comes back as a value because a write of nothing is reported as ENOSPC without
        // errno being set.
        const int error = writeAll(static_cast<int>(file), bytes);
        if (error == 0) return Done{};
        return failure(error);
    }

    FileResult<Done> sync(Handle file) override { return doneOr(::fsync(static_cast<int>(file))); }

    FileResult<Done> replace(const std::string& from, const std::string& to) override {
        return doneOr(::rename(from.c_str(), to.c_str()));
    }

    FileResult<Done> remove(const std::string& path) override { return doneOr(::unlink(path.c_str())); }

    void syncFolder(const std::string& folder) override {
        // A rename changes the folder's entries, which syncing the file does not cover. Failures
        // are not reported, since the replace has already taken place.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;  // a folder that cannot be read: the rename is as durable as it gets
        ::fsync(fd);
        ::close(fd);
    }
};

}  // namespace

FileSystem& systemFileSystem() {
    static PosixFileSystem system;  // no state of its own: every call goes to the system
    return system;
}
