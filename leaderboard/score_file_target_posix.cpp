#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "leaderboard/replace_file.h"
#include "leaderboard/score_file_target.h"

namespace {

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

// The kernel's rule for links in a sticky, world-writable folder: followed only when the link
// is the follower's own or the folder owner's.
bool foreignInStickyFolder(const struct stat& link, const std::string& folder) {
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) return false;
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    return shared && link.st_uid != ::geteuid() && link.st_uid != dir.st_uid;
}

}  // namespace

ScoreFileTarget findScoreFile(const std::string& name) {
    std::string path = name;
    for (int links = 0;; ++links) {
        struct stat link {};
        // Missing, or not to be looked at: the read or the write finds out and says so.
        if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return {path, std::nullopt};
        if (links == kMostLinks) return {path, FileProblem{FileProblem::Kind::System, ELOOP}};
        const std::string folder = directoryOf(path);
        if (foreignInStickyFolder(link, folder)) return {path, FileProblem{FileProblem::Kind::ForeignLink, 0}};
        std::vector<char> to(static_cast<std::size_t>(link.st_size) + 2);
        const ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
        if (n < 0) return {path, FileProblem{FileProblem::Kind::System, errno}};
        // A link changed since it was looked at is looked at again.
        if (static_cast<std::size_t>(n) >= to.size()) continue;
        const std::string target(to.data(), static_cast<std::size_t>(n));
        path = !target.empty() && target[0] == '/' ? target : folder + "/" + target;
    }
}
