// The calls the leaderboard makes of the system to find, read, lock and replace Score.txt,
// behind one seam: the game uses the system's own (file_system_posix.cpp,
// file_system_windows.cpp); a test wraps them to fail any call, or to end the process in the
// middle of a record. What the calls are for, and in which order, is the leaderboard's
// business (score_file.h); here is only how each is done on a system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "leaderboard/file_problem.h"

// What a name or a handle stands for.
struct FileStatus {
    enum class Type { File, Link, Folder, Other };
    Type type = Type::Other;
    std::string identity;       // the same for two names of one file, and only for them
    bool mine = false;          // it belongs to the user the game runs as
    std::uint32_t owner = 0;    // POSIX: the owning user and group; 0 on Windows
    std::uint32_t group = 0;
    std::uint32_t mode = 0;     // POSIX: the permission bits (07777); 0 on Windows
    std::uint64_t names = 1;    // how many names (hard links) the file has
    bool othersMayLink = false; // a folder anyone may write in, sticky (as /tmp): links others
                                // put there are not followed
};

// A call's failure: what the player is told (`problem`), and what the leaderboard acts on.
struct FileFailure {
    enum class Because {
        Other,    // see `problem`
        Missing,  // nothing at that name
        Taken,    // something at a name that was to be new
        Busy,     // a lock another process holds
    };
    Because because = Because::Other;
    FileProblem problem;
};

// A call's result: its value, or why it failed.
template <class T>
class FileResult {
public:
    FileResult(T value) : result_(std::move(value)) {}
    FileResult(FileFailure failure) : result_(std::move(failure)) {}

    explicit operator bool() const { return result_.index() == 0; }
    const T& operator*() const { return std::get<0>(result_); }
    const T* operator->() const { return &std::get<0>(result_); }
    const FileFailure& failure() const { return std::get<1>(result_); }
    bool failedBecause(FileFailure::Because because) const { return !*this && failure().because == because; }

private:
    std::variant<T, FileFailure> result_;
};

struct Done {};

// One extended attribute of a file. On Linux a file's access control list (ACL) is one too
// (system.posix_acl_access), and so is a security module's label (security.selinux).
struct FileAttribute {
    std::string name;
    std::string value;

    bool operator==(const FileAttribute& other) const { return name == other.name && value == other.value; }
};

class FileSystem {
public:
    using Handle = std::intptr_t;

    virtual ~FileSystem() = default;

    // Who the game runs as, as a name fit for a file name (POSIX: the user's number; Windows:
    // the user's SID).
    virtual std::string user() const = 0;
    // The folder that holds `path` ("." for a bare file name).
    virtual std::string folderOf(const std::string& path) const = 0;
    // How a line of Score.txt ends ("\n"; "\r\n" on Windows, as text files have it there).
    virtual std::string_view lineEnd() const = 0;
    // The system's own words for a chain of links too long to follow.
    virtual FileProblem tooManyLinks() const = 0;
    // Whether the game may give a file it made to another user (POSIX: it runs as root; never
    // on Windows).
    virtual bool mayGiveAway() const = 0;

    // What stands at `path`, a link not followed. Missing when nothing does.
    virtual FileResult<FileStatus> lookAt(const std::string& path) = 0;
    // Where the link at `path` leads: the next name to look at (POSIX: one link's target, taken
    // from the link's folder; Windows: the final file, every link followed).
    virtual FileResult<std::string> followLink(const std::string& path) = 0;

    // Opens the regular file at `path` to read it, without waiting (a FIFO without a writer)
    // and without following a link. Missing when there is none; NotARegularFile (or the
    // system's word for a folder) when something else stands there.
    virtual FileResult<Handle> openToRead(const std::string& path) = 0;
    // Up to `size` bytes of the file; 0 at its end.
    virtual FileResult<std::size_t> read(Handle file, char* buffer, std::size_t size) = 0;
    virtual FileResult<FileStatus> statusOf(Handle file) = 0;
    // Closes `file`: where what was written to it fails only now (a network file system), says so.
    virtual FileResult<Done> close(Handle file) = 0;

    // Tries once to take the lock that keeps other games from replacing the file at `path`,
    // open as `file`: Busy while another process has it. POSIX locks the file itself; Windows a
    // file of its own beside it, gone when its holder lets go. The lock is held, crash or not,
    // until unlock(), even after `file` is closed.
    virtual FileResult<Handle> lock(Handle file, const std::string& path) = 0;
    virtual void unlock(Handle lock) = 0;

    // Makes a new regular file at `path` and opens it to write (and read): Taken where anything
    // stands there. `mode` is the permissions a plain create gives it (before the umask).
    virtual FileResult<Handle> createNew(const std::string& path, std::uint32_t mode) = 0;
    // Whether the user may write the file at `path` itself (not only replace it).
    virtual FileResult<Done> mayWrite(const std::string& path) = 0;
    // Gives the open new file the owner, group or mode of another; POSIX only (Windows keeps a
    // replaced file's security itself): elsewhere these do nothing.
    virtual FileResult<Done> setOwner(Handle file, std::uint32_t owner) = 0;
    virtual FileResult<Done> setGroup(Handle file, std::uint32_t group) = 0;
    virtual FileResult<Done> setMode(Handle file, std::uint32_t mode) = 0;
    // Every extended attribute of the open file, its ACL among them; none where its file system
    // keeps none. Windows: none (a replace keeps a file's security and streams there itself).
    virtual FileResult<std::vector<FileAttribute>> attributesOf(Handle file) = 0;
    // Makes the open file's extended attributes `wanted`: each of them given it, and each it has
    // beyond them taken away (an ACL it took from its folder's default, say), but for the labels
    // the system gives every file itself (security.*). Windows: nothing to do.
    virtual FileResult<Done> setAttributes(Handle file, const std::vector<FileAttribute>& wanted) = 0;
    // All of `bytes`, or why not.
    virtual FileResult<Done> write(Handle file, std::string_view bytes) = 0;
    // What was written is on the disk.
    virtual FileResult<Done> sync(Handle file) = 0;
    // Puts the file at `from` in the place of the one at `to` in one step: `to` is the old file
    // or the new, never neither nor a mix. Both are in the same folder.
    virtual FileResult<Done> replace(const std::string& from, const std::string& to) = 0;
    virtual FileResult<Done> remove(const std::string& path) = 0;
    // Makes a replace in `folder` last (where the system needs it).
    virtual void syncFolder(const std::string& folder) = 0;
};

// The system's own calls.
FileSystem& systemFileSystem();
