#include <windows.h>

#include <algorithm>

#include "leaderboard/read_score_file.h"
#include "leaderboard/wide_path_windows.h"

std::optional<std::string> readScoreFile(const std::string& path, std::size_t limit) {
    // Shared for reading, writing and deletion: a game reading the file never keeps another
    // from replacing it.
    const HANDLE file = CreateFileW(widePath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;  // also a folder
    bool ok = GetFileType(file) == FILE_TYPE_DISK;
    std::string bytes;
    // Room for all that will be read, at once: one allocation however large the file.
    LARGE_INTEGER size{};
    if (ok && GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        bytes.reserve(static_cast<std::size_t>(std::min<LONGLONG>(size.QuadPart, static_cast<LONGLONG>(limit))));
    }
    char chunk[65536];
    while (ok && bytes.size() < limit) {
        DWORD n = 0;
        const DWORD wanted = static_cast<DWORD>(std::min(sizeof chunk, limit - bytes.size()));
        if (!ReadFile(file, chunk, wanted, &n, nullptr)) {
            ok = false;
            break;
        }
        if (n == 0) break;
        bytes.append(chunk, n);
    }
    CloseHandle(file);
    if (!ok) return std::nullopt;
    return bytes;
}
