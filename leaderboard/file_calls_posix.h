// The system calls that replace a file where a disk or the system can fail it, behind one seam:
// the game makes the system's own; a test puts in calls that fail where it wants (a write that
// runs out of space halfway, a sync that meets an I/O error, a rename that is refused), as
// storage code is tested against a file system that can fail at every step.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

#include "leaderboard/file_problem.h"

struct FileCalls {
    std::function<ssize_t(int fd, const void* bytes, std::size_t size)> write = ::write;
    std::function<int(int fd)> fsync = ::fsync;
    std::function<int(const char* from, const char* to)> rename = ::rename;
};

// replaceFile (replace_file.h) making `calls`.
std::optional<FileProblem> replaceFile(const std::string& path, std::string_view contents, const FileCalls& calls);
