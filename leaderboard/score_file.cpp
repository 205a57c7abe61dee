#include "leaderboard/score_file.h"

#include <thread>

#include "leaderboard/owner_rights.h"

namespace {

using Handle = FileSystem::Handle;
using Because = FileFailure::Because;

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;
constexpr auto kRetryEvery = std::chrono::milliseconds(10);
// What a plain create gives a new file, before the umask.
constexpr std::uint32_t kPlainMode = 0666;
// Only the writer itself may touch its temporary until it has the old file's rights.
constexpr std::uint32_t kTemporaryMode = 0600;
// A read at a time: the memory a file of any size costs.
constexpr std::size_t kChunk = 64 * 1024;

// An open file, closed however the record ends.
class OpenFile {
public:
    explicit OpenFile(FileSystem& files, Handle handle = -1) : files_(files), handle_(handle) {}
    ~OpenFile() { (void)close(); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    Handle handle() const { return handle_; }
    FileResult<Done> close() {
        if (handle_ < 0) return Done{};
        const Handle handle = handle_;
        handle_ = -1;
        return files_.close(handle);
    }

private:
    FileSystem& files_;
    Handle handle_;
};

// The lock, let go however the record ends.
class HeldLock {
public:
    explicit HeldLock(FileSystem& files) : files_(files) {}
    ~HeldLock() {
        if (handle_ >= 0) files_.unlock(handle_);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    void hold(Handle handle) { handle_ = handle; }

private:
    FileSystem& files_;
    Handle handle_ = -1;
};

// A file this game makes, removed again unless it is kept: declared after the lock, it goes
// while the lock is still held. Made ready (its name copied) before the file is made, and told
// once it is: nothing that can fail, memory running out included, comes in between.
class MadeFile {
public:
    MadeFile(FileSystem& files, const std::string& path) : files_(files), path_(path) {}
    ~MadeFile() {
        if (made_) (void)files_.remove(path_);
    }
    MadeFile(const MadeFile&) = delete;
    MadeFile& operator=(const MadeFile&) = delete;

    void made() { made_ = true; }
    void keep() { made_ = false; }

private:
    FileSystem& files_;
    const std::string path_;
    bool made_ = false;
};

ScoreFileRead unreadable(const FileProblem& problem) {
    ScoreFileRead read;
    read.state = ScoreFileRead::State::Unreadable;
    read.problem = problem;
    return read;
}

// The records of an open file, read from where it stands to where the fifth record ends.
ScoreFileRead readRecords(FileSystem& files, Handle file, std::size_t nameLimit) {
    ScoreRecordReader reader(nameLimit);
    std::string chunk(kChunk, '\0');
    for (;;) {
        const FileResult<std::size_t> got = files.read(file, chunk.data(), chunk.size());
        if (!got) return unreadable(got.failure().problem);
        if (*got == 0) {
            reader.finish();
            break;
        }
        if (!reader.feed(std::string_view(chunk.data(), *got))) break;
    }
    ScoreFileRead read;
    read.state = ScoreFileRead::State::Read;
    read.records = reader.records();
    return read;
}

// Whether the group's rights differ from others': then a file that cannot keep the group would
// change what its members may do, taking away a right only the group had, or letting in a
// group the file denies (0604: the group may not read what others may).
bool groupRightsMatter(std::uint32_t mode) { return ((mode >> 3) & 07) != (mode & 07); }

// Makes room at `temporary`: a file a game of this user's left there when it died is removed;
// anything else is not the game's to touch. A game that may give files away (root) gives its
// temporary the old file's owner once it is written, and that owner may since have changed,
// or the file gone: at its name, which only its games use, a file of anyone's is its own.
std::optional<FileProblem> clearLeftover(FileSystem& files, const std::string& temporary) {
    const FileResult<FileStatus> there = files.lookAt(temporary);
    if (there.failedBecause(Because::Missing)) return std::nullopt;
    if (!there) return there.failure().problem;
    const bool ours = there->mine || files.mayGiveAway();
    if (there->type != FileStatus::Type::File || !ours || there->names != 1) {
        return FileProblem{FileProblem::Kind::NameTaken, 0};
    }
    const FileResult<Done> removed = files.remove(temporary);
    if (!removed) return removed.failure().problem;
    return std::nullopt;
}

// Puts `contents` in the place of the file at `path`, whose status and extended attributes
// were `old` and `attributes`, through a temporary file beside it that takes the old one's
// group, attributes, owner and rights once its contents are written.
std::optional<FileProblem> replaceWith(FileSystem& files, const std::string& path, const FileStatus& old,
                                       const std::vector<FileAttribute>& attributes, const std::string& contents) {
    const std::string temporary = temporaryNameOf(path, files.user());
    std::string text;
    text.reserve(contents.size() + 8);
    for (const char c : contents) {
        if (c == '\n') {
            text += files.lineEnd();
        } else {
            text += c;
        }
    }
    // Nothing that could fail is left for after the replace: a record in place is never told
    // as lost.
    const std::string folder = files.folderOf(path);
    if (std::optional<FileProblem> problem = clearLeftover(files, temporary)) return problem;
    MadeFile guard(files, temporary);
    const FileResult<Handle> made = files.createNew(temporary, kTemporaryMode);
    if (made.failedBecause(Because::Taken)) return FileProblem{FileProblem::Kind::NameTaken, 0};
    if (!made) return made.failure().problem;
    guard.made();
    OpenFile file(files, *made);

    // The contents first: until they are all there the file is this user's alone, so that a
    // game that dies in between leaves what its next record recognises as its own.
    FileResult<Done> step = files.write(file.handle(), text);
    if (!step) return step.failure().problem;
    // The group wherever its rights differ from others'; the attributes (the ACL among them);
    // the owner only where the system lets this user give the file away; then the rights, which
    // a change of owner may have cut (the set-user-ID bit).
    const FileResult<Done> group = files.setGroup(file.handle(), old.group);
    if (!group && groupRightsMatter(old.mode)) return FileProblem{FileProblem::Kind::GroupNotKept, 0};
    if (!files.setAttributes(file.handle(), attributes)) return FileProblem{FileProblem::Kind::AttributesNotKept, 0};
    if (!old.mine) {
        // Refused to a game that may not give files away; a game that may, and fails, would
        // take the file from its owner.
        step = files.setOwner(file.handle(), old.owner);
        if (!step && files.mayGiveAway()) return step.failure().problem;
        // The file is this user's then, and its owner must have no less than it had (root, user
        // 0, needs no rights).
        const bool groupKept = static_cast<bool>(group);
        if (!step && old.owner != 0 && !ownerKeepsItsRights(old.owner, old.mode, attributes, groupKept)) {
            return FileProblem{FileProblem::Kind::OwnersRightsNotKept, 0};
        }
    }
    // The first step that fails is the one the player hears of.
    step = files.setMode(file.handle(), old.mode);
    if (step) step = files.sync(file.handle());
    if (step) step = file.close();
    if (step) step = files.replace(temporary, path);
    if (!step) return step.failure().problem;
    guard.keep();
    files.syncFolder(folder);
    return std::nullopt;
}

}  // namespace

std::string temporaryNameOf(const std::string& path, const std::string& user) {
    return path + ".reversi-" + user + ".tmp";
}

ScoreFileTarget findScoreFile(FileSystem& files, const std::string& name) {
    std::string path = name;
    for (int links = 0;; ++links) {
        const FileResult<FileStatus> there = files.lookAt(path);
        // Missing, or not to be looked at: the read or the write finds out and says so.
        if (!there || there->type != FileStatus::Type::Link) return {path, std::nullopt};
        if (links == kMostLinks) return {path, files.tooManyLinks()};
        const FileResult<FileStatus> folder = files.lookAt(files.folderOf(path));
        if (folder && folder->othersMayLink && !there->mine && there->owner != folder->owner) {
            return {path, FileProblem{FileProblem::Kind::ForeignLink, 0}};
        }
        const FileResult<std::string> next = files.followLink(path);
        if (!next) return {path, next.failure().problem};
        path = *next;
    }
}

ScoreFileRead readScoreFile(FileSystem& files, const std::string& name, std::size_t nameLimit) {
    const ScoreFileTarget target = findScoreFile(files, name);
    if (target.problem) return unreadable(*target.problem);
    const FileResult<Handle> opened = files.openToRead(target.path);
    if (opened.failedBecause(Because::Missing)) return ScoreFileRead{};
    if (!opened) return unreadable(opened.failure().problem);
    const OpenFile file(files, *opened);
    return readRecords(files, file.handle(), nameLimit);
}

std::optional<FileProblem> updateScoreFile(FileSystem& files, const std::string& name, std::size_t nameLimit,
                                           std::chrono::milliseconds lockWait, const ScoreFileUpdate& update) {
    const auto deadline = std::chrono::steady_clock::now() + lockWait;
    // Each try starts afresh from the name: while this game waited, another may have made the
    // file, or replaced it, and the lock that counts is the one on the file at the name now.
    // Between tries nothing stays open (on Windows an open file cannot be replaced).
    for (bool first = true;; first = false) {
        if (!first) {
            if (std::chrono::steady_clock::now() >= deadline) return FileProblem{FileProblem::Kind::LockBusy, 0};
            std::this_thread::sleep_for(kRetryEvery);
        }
        const ScoreFileTarget target = findScoreFile(files, name);
        if (target.problem) return target.problem;
        // Declared in this order, they go in the other: the file closed, what this game made
        // removed, and the lock let go last.
        HeldLock lock(files);
        // An empty file where there is none, to take the lock on: made at once, so that no two
        // games make it, and removed again unless the record replaces it.
        MadeFile placeholder(files, target.path);
        FileResult<Handle> opened = files.openToRead(target.path);
        bool made = false;
        if (opened.failedBecause(Because::Missing)) {
            opened = files.createNew(target.path, kPlainMode);
            if (opened.failedBecause(Because::Taken)) continue;
            made = static_cast<bool>(opened);
            // No game can lock a file this one made without another game's taking its lock
            // first: until then it is removed however this try ends.
            if (made) placeholder.made();
        }
        if (!opened) return opened.failure().problem;
        OpenFile file(files, *opened);

        const FileResult<Handle> taken = files.lock(file.handle(), target.path);
        if (taken.failedBecause(Because::Busy)) {
            placeholder.keep();  // what this game made is another's now
            continue;
        }
        // No game can lock this file: none is at work on it, and what this one made goes.
        if (!taken) return taken.failure().problem;
        lock.hold(*taken);
        const FileResult<FileStatus> status = files.statusOf(file.handle());
        if (!status) return status.failure().problem;
        const FileResult<FileStatus> here = files.lookAt(target.path);
        if (here.failedBecause(Because::Missing) || (here && here->identity != status->identity)) {
            placeholder.keep();  // not at the name any more: nothing of this game's to remove
            continue;
        }
        if (!here) return here.failure().problem;

        const ScoreFileRead now = made ? ScoreFileRead{} : readRecords(files, file.handle(), nameLimit);
        if (now.state == ScoreFileRead::State::Unreadable) return now.problem;
        // What the file carries beyond its bytes and rights, read while it is open and locked.
        const FileResult<std::vector<FileAttribute>> attributes =
            made ? FileResult<std::vector<FileAttribute>>(std::vector<FileAttribute>{}) : files.attributesOf(file.handle());
        if (!attributes) return attributes.failure().problem;
        (void)file.close();
        const std::optional<std::string> contents = update(now);
        if (!contents) return std::nullopt;
        if (!made) {
            const FileResult<Done> writable = files.mayWrite(target.path);
            if (!writable) return writable.failure().problem;
        }
        if (std::optional<FileProblem> problem = replaceWith(files, target.path, *status, *attributes, *contents)) {
            return problem;
        }
        placeholder.keep();
        return std::nullopt;
    }
}
