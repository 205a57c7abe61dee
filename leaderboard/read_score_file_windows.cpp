#include <windows.h>

#include <algorithm>

#include "leaderboard/read_score_file.h"
#include "leaderboard/wide_path_windows.h"

ScoreFileRead readScoreFile(const std::string& path, std::size_t limit) {
    const std::wstring wide = widePath(path);
    // A folder cannot be opened as a file; said so rather than as the access it denies.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return ScoreFileRead::unreadable({FileProblem::Kind::NotARegularFile, 0});
    }
    // Shared for reading, writing and deletion: a game reading the file never keeps another
    // from replacing it.
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return ScoreFileRead{};
        return ScoreFileRead::unreadable({FileProblem::Kind::System, static_cast<int>(error)});
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return ScoreFileRead::unreadable({FileProblem::Kind::NotARegularFile, 0});
    }
    ScoreFileRead read;
    read.state = ScoreFileRead::State::Read;
    // Room for all that will be read, at once: one allocation however large the file.
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        read.contents.reserve(static_cast<std::size_t>(std::min<LONGLONG>(size.QuadPart, static_cast<LONGLONG>(limit))));
    }
    char chunk[65536];
    while (read.contents.size() < limit) {
        DWORD n = 0;
        const DWORD wanted = static_cast<DWORD>(std::min(sizeof chunk, limit - read.contents.size()));
        if (!ReadFile(file, chunk, wanted, &n, nullptr)) {
            const DWORD error = GetLastError();
            CloseHandle(file);
            return ScoreFileRead::unreadable({FileProblem::Kind::System, static_cast<int>(error)});
        }
        if (n == 0) break;
        read.contents.append(chunk, n);
    }
    CloseHandle(file);
    return read;
}
