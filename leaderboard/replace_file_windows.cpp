#include <windows.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "io/handle_io_windows.h"
#include "leaderboard/file_calls_windows.h"
#include "leaderboard/replace_file.h"
#include "leaderboard/temporary_name.h"
#include "leaderboard/wide_path_windows.h"

namespace {

// The characters mkstemp picks from on POSIX.
constexpr char kUniqueCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::size_t nameStart(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

FileProblem systemProblem(DWORD error) { return FileProblem{FileProblem::Kind::System, static_cast<int>(error)}; }

// A new file beside `path` that no one else has: path + "." + six letters or digits.
HANDLE createTemporary(const std::string& path, std::wstring& tempPath) {
    std::random_device seed;
    std::mt19937 pick(seed());
    std::uniform_int_distribution<std::size_t> character(0, sizeof kUniqueCharacters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = path + ".";
        for (std::size_t i = 0; i < TEMPORARY_UNIQUE_LENGTH; ++i) name += kUniqueCharacters[character(pick)];
        tempPath = widePath(name);
        const HANDLE file = CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Another program that has the file open without sharing its deletion (a virus scanner, the
// search indexer, cloud sync, an editor, a C++ input stream) keeps it from being replaced for as
// long as it holds it, which is seldom long; what such a handle causes is worth waiting out.
bool heldByAnother(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_LOCK_VIOLATION || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

std::wstring fullPath(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    full.resize(length);
    return full;
}

// Whether `path` could be deleted now: no other handle holds it without sharing deletion.
// Asked before a replace, because a replace that fails on such a handle may leave debris
// behind (wine's leaves a backup file).
DWORD deletable(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(file);
    return ERROR_SUCCESS;
}

// Puts the temporary in the target's place: over the old file with ReplaceFileW, which keeps
// the old file's security, or by a move where there is none yet. The old file's attributes
// (hidden, say) go to the new one first, so they stay wherever ReplaceFileW does not carry
// them over. A replace kept from its work by another program's handle is tried again,
// waiting a little longer each time, for up to about two seconds. ERROR_SUCCESS, or the error
// that stopped it, the old file as it was.
DWORD moveIntoPlace(const FileCalls& calls, const std::wstring& temp, const std::wstring& targetPath) {
    // Full paths: wine's ReplaceFileW fails on relative ones.
    const std::wstring target = fullPath(targetPath);
    const std::wstring replacement = fullPath(temp);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        SetFileAttributesW(replacement.c_str(),
                           attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    auto wait = std::chrono::milliseconds(10);
    for (;;) {
        DWORD error = ERROR_SUCCESS;
        if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
            if (calls.move(replacement.c_str(), target.c_str())) {
                return ERROR_SUCCESS;
            }
            error = GetLastError();
        } else if ((error = deletable(target)) == ERROR_SUCCESS) {
            if (calls.replace(target.c_str(), replacement.c_str())) {
                return ERROR_SUCCESS;
            }
            error = GetLastError();
        }
        // The old file was removed but the new one not yet renamed: a move finishes it, at once.
        const bool finishByMove = error == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
        if (!(finishByMove || heldByAnother(error)) || std::chrono::steady_clock::now() + wait > deadline) {
            return error;
        }
        if (finishByMove) continue;
        std::this_thread::sleep_for(wait);
        wait *= 2;
    }
}

}  // namespace

std::string directoryOf(const std::string& path) {
    const std::size_t start = nameStart(path);
    if (start == 0) return ".";
    return start == 1 ? path.substr(0, 1) : path.substr(0, start - 1);
}

void removeLeftoverTemporaries(const std::string& path) {
    const std::string folder = path.substr(0, nameStart(path));
    const std::string base = path.substr(nameStart(path));
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((path + ".*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    std::vector<std::string> leftovers;
    do {
        // Only plain files: a folder of that name is not ours.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && isTemporaryOf(found.cFileName, base)) {
            leftovers.push_back(folder + found.cFileName);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    for (const std::string& leftover : leftovers) DeleteFileA(leftover.c_str());
}

std::optional<FileProblem> replaceFile(const std::string& path, std::string_view contents) {
    return replaceFile(path, contents, FileCalls{});
}

std::optional<FileProblem> replaceFile(const std::string& path, std::string_view contents, const FileCalls& calls) {
    const std::wstring target = widePath(path);
    // Only a file is replaced: a folder (or a device) of that name is left alone, and so is a
    // read-only file, at once.
    const DWORD existing = GetFileAttributesW(target.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES) {
        if ((existing & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
            return FileProblem{FileProblem::Kind::NotARegularFile, 0};
        }
        if ((existing & FILE_ATTRIBUTE_READONLY) != 0) return systemProblem(ERROR_ACCESS_DENIED);
    }
    // A text file: every line end is CR LF here, as text-mode files have them.
    std::string text;
    for (const char c : contents) {
        if (c == '\n') text += '\r';
        text += c;
    }
    std::wstring tempPath;
    const HANDLE file = createTemporary(path, tempPath);
    if (file == INVALID_HANDLE_VALUE) return systemProblem(GetLastError());
    // The first step that fails is the one the player hears of.
    DWORD error = writeAllThrough(calls.write, file, text);
    if (error == ERROR_SUCCESS && !calls.flush(file)) error = GetLastError();
    if (!CloseHandle(file) && error == ERROR_SUCCESS) error = GetLastError();
    if (error == ERROR_SUCCESS) error = moveIntoPlace(calls, tempPath, target);
    if (error == ERROR_SUCCESS) return std::nullopt;
    DeleteFileW(tempPath.c_str());
    return systemProblem(error);
}
