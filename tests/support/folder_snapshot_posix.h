// Test helper: all that stands in a folder, so that a test can see what a record changed. Links
// are not followed; each name maps to what a player could see changed of it: its kind, owner,
// group and rights, its extended attributes (an access control list among them), and its size
// and file (for a regular file) or its target (for a link).
#pragma once

#include <sys/stat.h>
#include <sys/xattr.h>

#include <filesystem>
#include <map>
#include <string>

// The extended attributes of what stands at `path` (a link itself, not what it leads to), as
// its root sees them: name and value.
inline std::map<std::string, std::string> attributesAt(const std::string& path) {
    std::map<std::string, std::string> attributes;
    char names[4096];
    const ssize_t size = ::llistxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < size;) {
        const std::string name(names + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        char value[4096];
        const ssize_t length = ::lgetxattr(path.c_str(), name.c_str(), value, sizeof value);
        attributes[name] = length < 0 ? "(unreadable)" : std::string(value, static_cast<std::size_t>(length));
    }
    return attributes;
}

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
        for (const auto& [name, value] : attributesAt(entry->path().string())) what += " " + name + "=" + value;
        seen[entry->path().lexically_relative(folder).string()] = what;
    }
    return seen;
}
