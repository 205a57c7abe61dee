/*
 * Carries out the leaderboard's file operations with POSIX calls on plain descriptors, a Handle
 * being the descriptor number. Failed calls pass their errno through failure(), which picks out
 * the few cases the leaderboard acts on and keeps the number for the player. Status from a path
 * and from an open file goes through one conversion, so the two can be compared. Extended
 * attributes are read by asking for the size first, then the bytes, and setting them starts from
 * such a reading.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "io/fd_io_posix.h"
#include "leaderboard/file_system.h"

namespace {

// Sorts an errno into what the caller can act on: ENOENT gives Missing, EEXIST Taken, EWOULDBLOCK
// Busy, and the rest, such as EACCES, stay Other. The number is kept in every case.
FileFailure failure(int error) {
    FileFailure failed;
    failed.problem = FileProblem{FileProblem::Kind::System, error};
    if (error == ENOENT) failed.because = FileFailure::Because::Missing;
    if (error == EEXIST) failed.because = FileFailure::Because::Taken;
    if (error == EWOULDBLOCK) failed.because = FileFailure::Because::Busy;
    return failed;
}

// For calls that return 0 on success and set errno otherwise. The call must be the argument
// itself, with nothing after it that could change errno before it is read here.
FileResult<Done> doneOr(int result) {
    if (result == 0) return Done{};
    return failure(errno);
}

// What a call that fills a buffer gives (an attribute's value, the list of names), asked for
// twice, its size first: nullopt for nothing (ENODATA: an attribute taken away meanwhile;
// ENOTSUP: a file system that keeps none). One that grew in between (ERANGE) is asked again.
template <class Ask>
FileResult<std::optional<std::string>> askTwice(const Ask& ask) {
    for (;;) {
        // A size of 0 asks these calls only how many bytes they would need. If that says 20 and
        // the value has grown to 30 by the second call, ERANGE sends the loop round to ask again.
        const ssize_t size = ask(nullptr, 0);
        if (size < 0 && (errno == ENODATA || errno == ENOTSUP)) return std::optional<std::string>();
        if (size < 0) return failure(errno);
        std::string got(static_cast<std::size_t>(size), '\0');
        const ssize_t filled = ask(got.data(), got.size());
        if (filled >= 0) {
            // It may have shrunk since the size was asked, so only the bytes really filled in are
            // kept.
            got.resize(static_cast<std::size_t>(filled));
            return std::optional<std::string>(std::move(got));
        }
        if (errno != ERANGE) return failure(errno);
    }
}

// Shared by lookAt() and statusOf(). What is neither file, link nor folder keeps the default type,
// Other.
FileStatus statusFrom(const struct stat& info) {
    FileStatus status;
    if (S_ISREG(info.st_mode)) {
        status.type = FileStatus::Type::File;
    } else if (S_ISLNK(info.st_mode)) {
        status.type = FileStatus::Type::Link;
    } else if (S_ISDIR(info.st_mode)) {
        status.type = FileStatus::Type::Folder;
    }
    // An inode number is unique only within its device, so both are needed, as in "2049:131". The
    // colon keeps device 1, inode 23 apart from device 12, inode 3.
    status.identity = std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
    status.mine = info.st_uid == ::geteuid();
    status.owner = info.st_uid;
    status.group = info.st_gid;
    status.mode = info.st_mode & 07777;
    status.names = info.st_nlink;
    // Both bits must be set: a folder with mode 01777 counts, one with 0777 or 01755 does not.
    status.othersMayLink = S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
    return status;
}

class PosixFileSystem : public FileSystem {
public:
    std::string user() const override { return std::to_string(::geteuid()); }

    // "a/b/Score.txt" gives "a/b" and "Score.txt" gives ".". For "/Score.txt" the slash is at 0,
    // where cutting before it would leave an empty name, so the root is returned as "/".
    std::string folderOf(const std::string& path) const override {
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos) return ".";
        return slash == 0 ? "/" : path.substr(0, slash);
    }

    std::string_view lineEnd() const override { return "\n"; }

    FileProblem tooManyLinks() const override { return FileProblem{FileProblem::Kind::System, ELOOP}; }

    bool mayGiveAway() const override { return ::geteuid() == 0; }

    FileResult<FileStatus> lookAt(const std::string& path) override {
        struct stat info {};
        // lstat tells of a link itself, which is how the type Link can come out of statusFrom();
        // stat would tell of its target.
        if (::lstat(path.c_str(), &info) != 0) return failure(errno);
        return statusFrom(info);
    }

    FileResult<std::string> followLink(const std::string& path) override {
        for (std::size_t size = 256;; size *= 2) {
            std::vector<char> target(size);
            const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
            if (n < 0) return failure(errno);
            // readlink cuts a long target short without an error, so a full buffer proves nothing:
            // 256 bytes read into 256 are read again into 512.
            if (static_cast<std::size_t>(n) == target.size()) continue;  // it may be longer
            const std::string to(target.data(), static_cast<std::size_t>(n));
            if (!to.empty() && to[0] == '/') return to;
            // A relative target counts from the link's own folder, not the working directory:
            // "old/S" at "/games/Score.txt" becomes "/games/old/S".
            return folderOf(path) + "/" + to;
        }
    }

    FileResult<Handle> openToRead(const std::string& path) override {
        // Non-blocking, so that a FIFO opens at once instead of waiting for a writer; what it is
        // is asked of the open file itself, so nothing can be swapped in between.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
        // A link as the last part of the path fails here too, because of O_NOFOLLOW.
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
        // Only a regular file leaves both at their first values. Otherwise the descriptor is
        // closed, with the error already saved because close may change errno.
        if (error == 0 && kind == FileProblem::Kind::System) return Handle{fd};
        ::close(fd);
        FileFailure failed;
        failed.problem = FileProblem{kind, error};
        return failed;
    }

    FileResult<std::size_t> read(Handle file, char* buffer, std::size_t size) override {
        for (;;) {
            // Unlike readSome(), this reports an error as a failure, so it cannot be taken for the
            // end of the file.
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
            // LOCK_NB returns at once with EWOULDBLOCK while another holds the lock, which
            // failure() turns into Busy; waiting and trying again are left to the caller.
            result = ::flock(static_cast<int>(file), LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        if (result != 0) return failure(errno);
        const int held = ::fcntl(static_cast<int>(file), F_DUPFD_CLOEXEC, 0);
        if (held < 0) {
            // Without a copy there is no handle to give back, and the caller's still open `file`
            // would go on holding the lock, so it is dropped here. errno is saved first, as flock
            // may overwrite it.
            const int error = errno;
            ::flock(static_cast<int>(file), LOCK_UN);
            return failure(error);
        }
        return Handle{held};
    }

    // Closing is enough: the system drops the lock with the last descriptor of that open
    // description.
    void unlock(Handle lock) override { ::close(static_cast<int>(lock)); }

    FileResult<Handle> createNew(const std::string& path, std::uint32_t mode) override {
        // O_EXCL makes an existing name fail with EEXIST, hence Taken, even if it is a link that
        // leads nowhere.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                              static_cast<mode_t>(mode));
        if (fd < 0) return failure(errno);
        return Handle{fd};
    }

    FileResult<Done> mayWrite(const std::string& path) override {
        // AT_EACCESS checks the effective user, the one user() and statusFrom() go by; without it
        // the real user would be checked.
        return doneOr(::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS));
    }

    FileResult<Done> setOwner(Handle file, std::uint32_t owner) override {
        // An id of -1 tells fchown to leave that one alone, so owner and group can be set, and
        // fail, separately.
        return doneOr(::fchown(static_cast<int>(file), static_cast<uid_t>(owner), static_cast<gid_t>(-1)));
    }

    FileResult<Done> setGroup(Handle file, std::uint32_t group) override {
        return doneOr(::fchown(static_cast<int>(file), static_cast<uid_t>(-1), static_cast<gid_t>(group)));
    }

    FileResult<Done> setMode(Handle file, std::uint32_t mode) override {
        return doneOr(::fchmod(static_cast<int>(file), static_cast<mode_t>(mode)));
    }

    FileResult<std::vector<FileAttribute>> attributesOf(Handle file) override {
        const int fd = static_cast<int>(file);
        const FileResult<std::optional<std::string>> names =
            askTwice([&](char* into, std::size_t size) { return ::flistxattr(fd, into, size); });
        if (!names) return names.failure();
        std::vector<FileAttribute> attributes;
        const std::string& list = names->value_or(std::string());
        // The list is names each ended by a NUL. In "user.a\0user.b\0" the first name has 6
        // characters, so the next starts at 7.
        for (std::size_t at = 0; at < list.size();) {
            const std::string name(list.c_str() + at);
            at += name.size() + 1;
            const FileResult<std::optional<std::string>> value =
                askTwice([&](char* into, std::size_t size) { return ::fgetxattr(fd, name.c_str(), into, size); });
            if (!value) return value.failure();
            // An attribute taken away since the names were listed is left out; one with an empty
            // value is kept, since the optional then holds an empty string.
            if (*value) attributes.push_back(FileAttribute{name, **value});
        }
        return attributes;
    }

    FileResult<Done> setAttributes(Handle file, const std::vector<FileAttribute>& wanted) override {
        const int fd = static_cast<int>(file);
        const FileResult<std::vector<FileAttribute>> now = attributesOf(file);
        if (!now) return now.failure();
        for (const FileAttribute& attribute : wanted) {
            // What already matches in name and value is not set again, so a label the new file
            // shares with the old needs no right to change it.
            if (std::find(now->begin(), now->end(), attribute) != now->end()) continue;
            // Flags of 0 create the attribute or replace its value. A failure stops here, with the
            // earlier ones already set.
            if (::fsetxattr(fd, attribute.name.c_str(), attribute.value.data(), attribute.value.size(), 0) != 0) {
                return failure(errno);
            }
        }
        for (const FileAttribute& attribute : *now) {
            const bool wantedToo = std::any_of(wanted.begin(), wanted.end(),
                                               [&](const FileAttribute& w) { return w.name == attribute.name; });
            // An attribute wanted with another value was replaced above, so only the name counts
            // here. The security.* exception covers removal alone: a wanted label that differs is
            // still set.
            if (wantedToo || attribute.name.rfind("security.", 0) == 0) continue;
            if (::fremovexattr(fd, attribute.name.c_str()) != 0) return failure(errno);
        }
        return Done{};
    }

    FileResult<Done> write(Handle file, std::string_view bytes) override {
        // The error comes back as a value, not through errno, since a write that takes nothing is
        // reported as ENOSPC without errno being set.
        const int error = writeAll(static_cast<int>(file), bytes);
        if (error == 0) return Done{};
        return failure(error);
    }

    FileResult<Done> sync(Handle file) override { return doneOr(::fsync(static_cast<int>(file))); }

    FileResult<Done> replace(const std::string& from, const std::string& to) override {
        // rename swaps the name in one step, but only within one file system, hence the need for
        // both paths to share a folder.
        return doneOr(::rename(from.c_str(), to.c_str()));
    }

    FileResult<Done> remove(const std::string& path) override { return doneOr(::unlink(path.c_str())); }

    void syncFolder(const std::string& folder) override {
        // The new name is an entry in the folder, so syncing the file does not cover it; the
        // folder needs its own fsync. Failures are dropped, as the replace has already happened.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;  // a folder that cannot be read: the rename is as durable as it gets
        ::fsync(fd);
        ::close(fd);
    }
};

}  // namespace

FileSystem& systemFileSystem() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static PosixFileSystem system;  // no state of its own: every call goes to the system
    return system;
}
