#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "io/fd_io_posix.h"
#include "leaderboard/file_calls_posix.h"
#include "leaderboard/replace_file.h"
#include "leaderboard/temporary_name.h"

namespace {

FileProblem systemProblem(int error) { return FileProblem{FileProblem::Kind::System, error}; }

// The permissions the new file gets: the old file's, or a plain create's. A problem when what
// is there is not a regular file, which must never be replaced; a link is not followed here.
std::optional<FileProblem> modeFor(const std::string& path, mode_t& mode) {
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) return systemProblem(EISDIR);
        if (!S_ISREG(existing.st_mode)) return FileProblem{FileProblem::Kind::NotARegularFile, 0};
        mode = existing.st_mode & 07777;
        return std::nullopt;
    }
    if (errno != ENOENT) return systemProblem(errno);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
    return std::nullopt;
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void removeLeftoverTemporaries(const std::string& path) {
    const std::string folder = directoryOf(path);
    const std::string base = baseName(path);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        if (isTemporaryOf(entry->d_name, base)) leftovers.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : leftovers) {
        const std::string full = folder + "/" + name;
        struct stat info {};
        // Only regular files: a folder or a link of that name is not ours.
        if (::lstat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(full.c_str());
    }
}

std::optional<FileProblem> replaceFile(const std::string& path, std::string_view contents) {
    return replaceFile(path, contents, FileCalls{});
}

std::optional<FileProblem> replaceFile(const std::string& path, std::string_view contents, const FileCalls& calls) {
    mode_t mode = 0;
    if (std::optional<FileProblem> problem = modeFor(path, mode)) return problem;
    std::string tempPath = path + "." + std::string(TEMPORARY_UNIQUE_LENGTH, 'X');
    std::vector<char> pattern(tempPath.begin(), tempPath.end());
    pattern.push_back('\0');
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return systemProblem(errno);
    tempPath = pattern.data();

    // The first step that fails is the one the player hears of.
    std::optional<FileProblem> problem;
    if (::fchmod(fd, mode) != 0) problem = systemProblem(errno);
    if (!problem) {
        if (const int error = writeAllThrough(calls.write, fd, contents)) problem = systemProblem(error);
    }
    if (!problem && calls.fsync(fd) != 0) problem = systemProblem(errno);
    if (::close(fd) != 0 && !problem) problem = systemProblem(errno);
    if (!problem && calls.rename(tempPath.c_str(), path.c_str()) != 0) problem = systemProblem(errno);
    if (problem) {
        ::unlink(tempPath.c_str());
        return problem;
    }
    // Make the rename itself durable; the file is already whole whatever happens here.
    const int dir = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}
