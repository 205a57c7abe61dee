// Test helper: code run as an ordinary user. The tests run as root in CI, and root ignores the
// modes of files and folders (a mode-000 file reads, a mode-555 folder takes new files), so a
// test of what rights forbid would test nothing there. The code runs in a child process that
// has given up root for good (user and group "nobody", no other groups unless a test names
// some); when the tests run as an ordinary user already, the child stays that user.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "io/fd_io_posix.h"
#include "tests/support/pipe_posix.h"

namespace ordinary_user {

inline constexpr uid_t kNobody = 65534;

inline bool testsRunAsRoot() { return ::geteuid() == 0; }

// The user the child runs as.
inline uid_t uid() { return testsRunAsRoot() ? kNobody : ::geteuid(); }
inline gid_t gid() { return testsRunAsRoot() ? kNobody : ::getegid(); }

// Gives `path` and everything in it (links themselves, not what they lead to) to that user, as
// if the user had made them.
inline void giveAway(const std::filesystem::path& path) {
    if (!testsRunAsRoot()) return;
    ASSERT_EQ(::lchown(path.c_str(), uid(), gid()), 0) << path;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path))) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
        ASSERT_EQ(::lchown(entry.path().c_str(), uid(), gid()), 0) << entry.path();
    }
}

// Runs `body` in a child process that `become` has made the user the test wants (false: it
// could not) and returns what `body` returned. A child that cannot become that user, or dies,
// fails the test and returns "".
inline std::string runInChild(const std::function<bool()>& become, const std::function<std::string()>& body) {
    Pipe result;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(result.fds[0]);
        if (!become()) ::_exit(2);
        // Nothing may unwind out of the child into the test's own frames (a temporary folder's
        // destructor would remove the folder the test still looks at).
        try {
            ::_exit(writeAll(result.fds[1], body()) == 0 ? 0 : 4);
        } catch (const std::exception& e) {
            (void)writeAll(result.fds[1], std::string("the child threw: ") + e.what());
            ::_exit(5);
        }
    }
    EXPECT_GT(child, 0);
    if (child <= 0) return "";
    result.closeWrite();
    std::string out;
    for (std::string more; !(more = result.readAvailable()).empty();) out += more;
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child as an ordinary user failed: status " << status << " " << out;
    return out;
}

// Runs `body` in a child process as the ordinary user (a member of `groups` too, where the tests
// run as root), root gone for good, and returns what it returned.
inline std::string run(const std::function<std::string()>& body, const std::vector<gid_t>& groups = {}) {
    const bool root = testsRunAsRoot();
    return runInChild(
        [&] {
            if (!root) return true;
            if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(kNobody) != 0) return false;
            if (::setuid(kNobody) != 0) return false;
            return ::setuid(0) != 0;  // root must be gone for good
        },
        body);
}

// As run, but root stays at hand where the tests run as root: the child is the ordinary user
// (real, effective and file-system IDs) with root kept as its saved user ID, so that `body` can
// make a step as root (AsRoot) and be the ordinary user again. Only a test that plays root's
// part too (a root game, a file of another user's) takes this.
inline std::string runWithRootAtHand(const std::function<std::string()>& body, const std::vector<gid_t>& groups = {}) {
    const bool root = testsRunAsRoot();
    return runInChild(
        [&] {
            return !root || (::setgroups(groups.size(), groups.data()) == 0 && ::setresgid(kNobody, kNobody, 0) == 0 &&
                             ::setresuid(kNobody, kNobody, 0) == 0);
        },
        body);
}

// Whether this process can be root again (runWithRootAtHand, as root).
inline bool rootAtHand() {
    uid_t real = 0, effective = 0, saved = 0;
    return ::getresuid(&real, &effective, &saved) == 0 && (effective == 0 || saved == 0);
}

// While one lives, the process is root (rootAtHand() must hold), its groups as they were.
class AsRoot {
public:
    AsRoot() : was_(::geteuid()) { EXPECT_EQ(::seteuid(0), 0); }
    ~AsRoot() { EXPECT_EQ(::seteuid(was_), 0); }
    AsRoot(const AsRoot&) = delete;
    AsRoot& operator=(const AsRoot&) = delete;

private:
    uid_t was_;
};

}  // namespace ordinary_user
