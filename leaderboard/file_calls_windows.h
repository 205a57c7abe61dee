// The system calls that replace a file where a disk or the system can fail it, behind one seam:
// the game makes the system's own; a test puts in calls that fail where it wants (a write that
// runs out of space halfway, a flush that meets an I/O error, a replace or move that is
// refused), as storage code is tested against a file system that can fail at every step.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "leaderboard/file_problem.h"

struct FileCalls {
    std::function<BOOL(HANDLE file, const void* bytes, DWORD size, DWORD* written)> write =
        [](HANDLE file, const void* bytes, DWORD size, DWORD* written) {
            return WriteFile(file, bytes, size, written, nullptr);
        };
    std::function<BOOL(HANDLE file)> flush = FlushFileBuffers;
    // The old file's place given to the new one: ReplaceFileW over an old file...
    std::function<BOOL(const wchar_t* target, const wchar_t* replacement)> replace =
        [](const wchar_t* target, const wchar_t* replacement) {
            return ReplaceFileW(target, replacement, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
        };
    // ... or a move where there is none.
    std::function<BOOL(const wchar_t* from, const wchar_t* to)> move = [](const wchar_t* from, const wchar_t* to) {
        return MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    };
};

// replaceFile (replace_file.h) making `calls`.
std::optional<FileProblem> replaceFile(const std::string& path, std::string_view contents, const FileCalls& calls);
