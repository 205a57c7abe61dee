// Test helper: the system's file calls for Score.txt, any one of which can be made to fail (or,
// for a write, to fail halfway), with something done just before any call (another game's
// step, a look at who holds the lock, the process ending there), and a count of what is open,
// so that a test sees each call's failure handled and nothing left open or locked.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "leaderboard/file_system.h"

class FaultyFileSystem : public FileSystem {
public:
    enum class Call {
        LookAt, FollowLink, OpenToRead, Read, StatusOf, Close, Lock, Unlock, CreateNew, MayWrite,
        SetOwner, SetGroup, SetMode, AttributesOf, SetAttributes, Write, Sync, Replace, Remove, SyncFolder,
    };
    static constexpr Call ALL_CALLS[] = {
        Call::LookAt, Call::FollowLink, Call::OpenToRead, Call::Read, Call::StatusOf, Call::Close,
        Call::Lock, Call::Unlock, Call::CreateNew, Call::MayWrite, Call::SetOwner, Call::SetGroup,
        Call::SetMode, Call::AttributesOf, Call::SetAttributes, Call::Write, Call::Sync, Call::Replace,
        Call::Remove, Call::SyncFolder,
    };
    static const char* nameOf(Call call) {
        static const char* const names[] = {"lookAt", "followLink", "openToRead", "read", "statusOf", "close",
                                            "lock", "unlock", "createNew", "mayWrite", "setOwner", "setGroup",
                                            "setMode", "attributesOf", "setAttributes", "write", "sync", "replace",
                                            "remove", "syncFolder"};
        return names[static_cast<int>(call)];
    }

    explicit FaultyFileSystem(FileSystem& real = systemFileSystem()) : real_(real) {}

    // The `nth` call (from 1) of `call` fails so, instead of being made (a write writes half of
    // its bytes first). Calls that cannot fail (unlock, syncFolder) are only counted.
    void failAt(Call call, int nth, FileFailure failure) { faults_[{call, nth}] = std::move(failure); }
    // Run before each call, with how many of its kind there have been, this one included, and
    // the path it is given ("" for a call on a handle; for a replace, the file replaced).
    std::function<void(Call, int, const std::string&)> before;
    // Where not 0, a read gives at most this many bytes, as a pipe or a network file may.
    std::size_t readAtMost = 0;

    int count(Call call) const {
        const auto found = counts_.find(call);
        return found == counts_.end() ? 0 : found->second;
    }
    int total() const {
        int all = 0;
        for (const auto& [call, n] : counts_) all += n;
        return all;
    }
    // Files open and locks held through this object, not yet closed or let go.
    std::size_t stillOpen() const { return open_.size() + locks_.size(); }
    bool holdsLock() const { return !locks_.empty(); }
    // The file the lock held now was taken for ("" when none is held).
    const std::string& lockedPath() const { return lockedPath_; }

    std::string user() const override { return real_.user(); }
    std::string folderOf(const std::string& path) const override { return real_.folderOf(path); }
    std::string_view lineEnd() const override { return real_.lineEnd(); }
    FileProblem tooManyLinks() const override { return real_.tooManyLinks(); }
    bool mayGiveAway() const override { return real_.mayGiveAway(); }

    FileResult<FileStatus> lookAt(const std::string& path) override {
        return call<FileStatus>(Call::LookAt, [&] { return real_.lookAt(path); }, nullptr, path);
    }
    FileResult<std::string> followLink(const std::string& path) override {
        return call<std::string>(Call::FollowLink, [&] { return real_.followLink(path); }, nullptr, path);
    }
    FileResult<Handle> openToRead(const std::string& path) override {
        return opened(open_, call<Handle>(Call::OpenToRead, [&] { return real_.openToRead(path); }, nullptr, path));
    }
    FileResult<std::size_t> read(Handle file, char* buffer, std::size_t size) override {
        if (readAtMost != 0 && size > readAtMost) size = readAtMost;
        return call<std::size_t>(Call::Read, [&] { return real_.read(file, buffer, size); });
    }
    FileResult<FileStatus> statusOf(Handle file) override {
        return call<FileStatus>(Call::StatusOf, [&] { return real_.statusOf(file); });
    }
    FileResult<Done> close(Handle file) override {
        // A close that fails has closed all the same, as the system's does.
        open_.erase(file);
        return call<Done>(Call::Close, [&] { return real_.close(file); }, [&] { (void)real_.close(file); });
    }
    FileResult<Handle> lock(Handle file, const std::string& path) override {
        FileResult<Handle> taken = opened(locks_, call<Handle>(Call::Lock, [&] { return real_.lock(file, path); }, nullptr, path));
        if (taken) lockedPath_ = path;
        return taken;
    }
    void unlock(Handle lock) override {
        locks_.erase(lock);
        if (locks_.empty()) lockedPath_.clear();
        counted(Call::Unlock, "");
        real_.unlock(lock);
    }
    FileResult<Handle> createNew(const std::string& path, std::uint32_t mode) override {
        return opened(open_, call<Handle>(Call::CreateNew, [&] { return real_.createNew(path, mode); }, nullptr, path));
    }
    FileResult<Done> mayWrite(const std::string& path) override {
        return call<Done>(Call::MayWrite, [&] { return real_.mayWrite(path); }, nullptr, path);
    }
    FileResult<Done> setOwner(Handle file, std::uint32_t owner) override {
        return call<Done>(Call::SetOwner, [&] { return real_.setOwner(file, owner); });
    }
    FileResult<Done> setGroup(Handle file, std::uint32_t group) override {
        return call<Done>(Call::SetGroup, [&] { return real_.setGroup(file, group); });
    }
    FileResult<Done> setMode(Handle file, std::uint32_t mode) override {
        return call<Done>(Call::SetMode, [&] { return real_.setMode(file, mode); });
    }
    FileResult<std::vector<FileAttribute>> attributesOf(Handle file) override {
        return call<std::vector<FileAttribute>>(Call::AttributesOf, [&] { return real_.attributesOf(file); });
    }
    FileResult<Done> setAttributes(Handle file, const std::vector<FileAttribute>& wanted) override {
        return call<Done>(Call::SetAttributes, [&] { return real_.setAttributes(file, wanted); });
    }
    FileResult<Done> write(Handle file, std::string_view bytes) override {
        return call<Done>(Call::Write, [&] { return real_.write(file, bytes); },
                          [&] { (void)real_.write(file, bytes.substr(0, bytes.size() / 2)); });
    }
    FileResult<Done> sync(Handle file) override {
        return call<Done>(Call::Sync, [&] { return real_.sync(file); });
    }
    FileResult<Done> replace(const std::string& from, const std::string& to) override {
        return call<Done>(Call::Replace, [&] { return real_.replace(from, to); }, nullptr, to);
    }
    FileResult<Done> remove(const std::string& path) override {
        return call<Done>(Call::Remove, [&] { return real_.remove(path); }, nullptr, path);
    }
    void syncFolder(const std::string& folder) override {
        counted(Call::SyncFolder, folder);
        real_.syncFolder(folder);
    }

private:
    int counted(Call which, const std::string& path) {
        const int n = ++counts_[which];
        if (before) before(which, n, path);
        return n;
    }

    // The call, or its fault (after `instead`, what a failing call still does).
    template <class T, class Real>
    FileResult<T> call(Call which, const Real& real, const std::function<void()>& instead = nullptr,
                       const std::string& path = "") {
        const int n = counted(which, path);
        const auto fault = faults_.find({which, n});
        if (fault == faults_.end()) return real();
        if (instead) instead();
        return fault->second;
    }

    static FileResult<Handle> opened(std::set<Handle>& handles, FileResult<Handle> result) {
        if (result) handles.insert(*result);
        return result;
    }

    FileSystem& real_;
    std::map<std::pair<Call, int>, FileFailure> faults_;
    std::map<Call, int> counts_;
    std::set<Handle> open_;
    std::set<Handle> locks_;
    std::string lockedPath_;
};
