// Test helper: all that stands in a folder, so that a test can see what a record changed. Links
// are not followed; each name maps to what a player could see changed of it: its kind, owner,
// group and rights, and its size and file (for a regular file) or its target (for a link).
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

inline std::map<std::string, std::string> everythingIn(const std::filesystem::path& folder) {
    std::map<std::string, std::string> seen;
    std::error_code ignored;
    for (auto entry = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, ignored);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored)) {
        struct stat info {};
        ::lstat(entry->path().c_str(), &info);
        std::string what = std::to_string(info.st_mode) + " " + std::to_string(info.st_uid) + ":" +
                           std::to_string(info.st_gid) + " ";
        if (S_ISLNK(info.st_mode)) what += std::filesystem::read_symlink(entry->path(), ignored).string();
        if (S_ISREG(info.st_mode)) what += std::to_string(info.st_size) + " " + std::to_string(info.st_ino);
        seen[entry->path().lexically_relative(folder).string()] = what;
    }
    return seen;
}
