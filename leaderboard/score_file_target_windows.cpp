#include <windows.h>

#include <string>

#include "leaderboard/score_file_target.h"
#include "leaderboard/wide_path_windows.h"

namespace {

ScoreFileTarget refused(const std::string& name, DWORD error) {
    return {name, FileProblem{FileProblem::Kind::System, static_cast<int>(error)}};
}

// "\\?\C:\x" as "C:\x", "\\?\UNC\server\share" as "\\server\share": the forms the narrow paths
// the leaderboard passes on can take.
std::wstring withoutPrefix(std::wstring path) {
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
    if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
    return path;
}

}  // namespace

ScoreFileTarget findScoreFile(const std::string& name) {
    const std::wstring wide = widePath(name);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    const bool link = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // The file as the system names it once every link is followed (wine follows a POSIX link
    // so, though it shows no reparse point for it).
    const HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A link that leads nowhere has no final path to write to; replacing it would lose the
        // link. Anything else is read (or found missing) at its name.
        return link ? refused(name, GetLastError()) : ScoreFileTarget{name, std::nullopt};
    }
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    if (length >= final.size()) {
        final.resize(length + 1);
        length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    }
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (length == 0 || length >= final.size()) return link ? refused(name, error) : ScoreFileTarget{name, std::nullopt};
    final = withoutPrefix(final.substr(0, length));
    // Back to the narrow path the file calls take. A link whose target the code page cannot
    // name is refused rather than guessed at; a plain file is used by its own name.
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, final.data(), static_cast<int>(final.size()),
                                         nullptr, 0, nullptr, &lossy);
    if (size <= 0 || lossy) {
        return link ? refused(name, ERROR_NO_UNICODE_TRANSLATION) : ScoreFileTarget{name, std::nullopt};
    }
    std::string path(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, final.data(), static_cast<int>(final.size()), path.data(), size,
                        nullptr, nullptr);
    return {path, std::nullopt};
}
