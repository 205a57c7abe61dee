#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

#include "leaderboard/file_calls_posix.h"
#include "leaderboard/replace_file.h"
#include "leaderboard/temporary_name.h"

namespace {

bool writeAll(const FileCalls& calls, int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = calls.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The permissions the new file gets: the old file's, or a plain create's. Nothing when what is
// there is not a regular file, which must never be replaced.
std::optional<mode_t> modeFor(const std::string& path) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) return std::nullopt;
        return existing.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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

bool replaceFile(const std::string& path, std::string_view contents) {
    return replaceFile(path, contents, FileCalls{});
}

bool replaceFile(const std::string& path, std::string_view contents, const FileCalls& calls) {
    const std::optional<mode_t> mode = modeFor(path);
    if (!mode) return false;
    std::string tempPath = path + "." + std::string(TEMPORARY_UNIQUE_LENGTH, 'X');
    std::vector<char> pattern(tempPath.begin(), tempPath.end());
    pattern.push_back('\0');
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    tempPath = pattern.data();

    bool ok = ::fchmod(fd, *mode) == 0 && writeAll(calls, fd, contents) && calls.fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && calls.rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    // Make the rename itself durable; the file is already whole whatever happens here.
    const int dir = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
