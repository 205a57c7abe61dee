#include <windows.h>

#include <random>
#include <vector>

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

bool writeAll(HANDLE file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr) ||
            written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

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

bool replaceFile(const std::string& path, std::string_view contents) {
    // Only a file is replaced: a folder (or a device) of that name is left alone.
    const DWORD existing = GetFileAttributesW(widePath(path).c_str());
    if (existing != INVALID_FILE_ATTRIBUTES &&
        (existing & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return false;
    }
    // A text file: every line end is CR LF here, as text-mode files have them.
    std::string text;
    for (const char c : contents) {
        if (c == '\n') text += '\r';
        text += c;
    }
    std::wstring tempPath;
    const HANDLE file = createTemporary(path, tempPath);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = writeAll(file, text) && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    ok = ok && MoveFileExW(tempPath.c_str(), widePath(path).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) DeleteFileW(tempPath.c_str());
    return ok;
}
