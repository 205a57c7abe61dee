#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <chrono>
#include <string>
#include <thread>

#include "io/handle_io_windows.h"
#include "leaderboard/file_system.h"
#include "leaderboard/wide_path_windows.h"

namespace {

using Handle = FileSystem::Handle;

HANDLE asHandle(Handle handle) { return reinterpret_cast<HANDLE>(handle); }
Handle fromHandle(HANDLE handle) { return reinterpret_cast<Handle>(handle); }

FileFailure failure(DWORD error) {
    FileFailure failed;
    failed.problem = FileProblem{FileProblem::Kind::System, static_cast<int>(error)};
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) failed.because = FileFailure::Because::Missing;
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) failed.because = FileFailure::Because::Taken;
    return failed;
}

FileFailure failure(FileProblem::Kind kind, FileFailure::Because because = FileFailure::Because::Other) {
    return FileFailure{because, FileProblem{kind, 0}};
}

FileResult<Done> doneOr(BOOL result) {
    if (result) return Done{};
    return failure(GetLastError());
}

// The SID of the user the game runs as, as text ("S-1-5-21-...").
std::string userSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return "unknown";
    std::string sid = "unknown";
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        char* text = nullptr;
        if (ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
            sid = text;
            LocalFree(text);
        }
    }
    CloseHandle(token);
    return sid;
}

// Whether the file open as `file` belongs to the user the game runs as.
bool ownedByUser(HANDLE file) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    char* text = nullptr;
    bool mine = false;
    if (ConvertSidToStringSidA(owner, &text)) {
        mine = userSid() == text;
        LocalFree(text);
    }
    LocalFree(descriptor);
    return mine;
}

// What the open `file` is: the identity and the names of its file record, and its owner.
FileResult<FileStatus> statusOfHandle(HANDLE file, FileStatus::Type type) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) return failure(GetLastError());
    FileStatus status;
    status.type = type;
    status.identity = std::to_string(info.dwVolumeSerialNumber) + ":" +
                      std::to_string((static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
    status.names = info.nNumberOfLinks;
    status.mine = ownedByUser(file);
    return status;
}

// "\\?\C:\x" as "C:\x", "\\?\UNC\server\share" as "\\server\share": the forms the narrow paths
// the leaderboard passes on can take.
std::wstring withoutPrefix(std::wstring path) {
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
    if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
    return path;
}

std::wstring fullPath(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    full.resize(length);
    return full;
}

// The file open as `file` as the system names it, every link followed; empty when it cannot.
std::wstring finalPath(HANDLE file) {
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    if (length >= final.size()) {
        final.resize(length + 1);
        length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    }
    if (length == 0 || length >= final.size()) return {};
    return withoutPrefix(final.substr(0, length));
}

bool samePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// Another program that has the file open without sharing its deletion (a virus scanner, the
// search indexer, cloud sync, an editor, a C++ input stream) keeps it from being replaced for as
// long as it holds it, which is seldom long; what such a handle causes is worth waiting out.
bool heldByAnother(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED;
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

class WindowsFileSystem : public FileSystem {
public:
    std::string user() const override { return userSid(); }

    std::string folderOf(const std::string& path) const override {
        const std::size_t slash = path.find_last_of("/\\");
        if (slash == std::string::npos) return ".";
        return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
    }

    std::string_view lineEnd() const override { return "\r\n"; }

    bool mayGiveAway() const override { return false; }

    FileProblem tooManyLinks() const override {
        return FileProblem{FileProblem::Kind::System, static_cast<int>(ERROR_CANT_RESOLVE_FILENAME)};
    }

    FileResult<FileStatus> lookAt(const std::string& path) override {
        const std::wstring wide = widePath(path);
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return failure(GetLastError());
        FileStatus::Type type = FileStatus::Type::File;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) type = FileStatus::Type::Folder;
        if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) type = FileStatus::Type::Other;
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) type = FileStatus::Type::Link;
        // The name itself, not what a link at it leads to.
        const HANDLE file = CreateFileW(wide.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr);
        if (file == INVALID_HANDLE_VALUE) return failure(GetLastError());
        FileResult<FileStatus> status = statusOfHandle(file, type);
        // wine follows a POSIX link without showing a reparse point for it: a file whose final
        // name is not its own is reached through a link.
        if (status && type == FileStatus::Type::File) {
            const std::wstring final = finalPath(file);
            if (!final.empty() && !samePath(final, fullPath(wide))) {
                FileStatus link = *status;
                link.type = FileStatus::Type::Link;
                status = link;
            }
        }
        CloseHandle(file);
        return status;
    }

    FileResult<std::string> followLink(const std::string& path) override {
        // The file the link leads to, every link followed: one that leads to no file has no
        // final name to write to, and replacing the link would lose it.
        const HANDLE file = CreateFileW(widePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            FileFailure failed = failure(GetLastError());
            failed.because = FileFailure::Because::Other;
            return failed;
        }
        const std::wstring final = finalPath(file);
        const DWORD error = GetLastError();
        CloseHandle(file);
        if (final.empty()) return failure(error);
        // Back to the narrow path the other calls take. A target the code page cannot name is
        // refused rather than guessed at.
        BOOL lossy = FALSE;
        const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, final.data(), static_cast<int>(final.size()),
                                             nullptr, 0, nullptr, &lossy);
        if (size <= 0 || lossy) return failure(ERROR_NO_UNICODE_TRANSLATION);
        std::string narrow(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, final.data(), static_cast<int>(final.size()), narrow.data(),
                            size, nullptr, nullptr);
        return narrow;
    }

    FileResult<Handle> openToRead(const std::string& path) override {
        const std::wstring wide = widePath(path);
        // A folder cannot be opened as a file; said so rather than as the access it denies.
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return failure(FileProblem::Kind::NotARegularFile);
        }
        // Shared for reading, writing and deletion: a game reading the file never keeps another
        // from replacing it.
        const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return failure(GetLastError());
        if (GetFileType(file) != FILE_TYPE_DISK) {
            CloseHandle(file);
            return failure(FileProblem::Kind::NotARegularFile);
        }
        return fromHandle(file);
    }

    FileResult<std::size_t> read(Handle file, char* buffer, std::size_t size) override {
        DWORD n = 0;
        const DWORD wanted = static_cast<DWORD>(size < 0x40000000 ? size : 0x40000000);
        if (!ReadFile(asHandle(file), buffer, wanted, &n, nullptr)) return failure(GetLastError());
        return static_cast<std::size_t>(n);
    }

    FileResult<FileStatus> statusOf(Handle file) override { return statusOfHandle(asHandle(file), FileStatus::Type::File); }

    FileResult<Done> close(Handle file) override { return doneOr(CloseHandle(asHandle(file))); }

    FileResult<Handle> lock(Handle, const std::string& path) override {
        // A folder cannot be locked here, and a file being replaced cannot stay open: the lock
        // is a file of its own beside it, which no one can share and which Windows deletes when
        // its holder's handle closes, crash included. Made new each time, so that a file of
        // that name that is not a game's lock is never opened, let alone deleted.
        const std::wstring lockPath = widePath(path + ".reversi-lock");
        const HANDLE file = CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                        nullptr);
        if (file != INVALID_HANDLE_VALUE) return fromHandle(file);
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED) {
            return failure(error);
        }
        // Held: another game has it open, sharing nothing, or it is being deleted as its holder
        // lets go (access denied while the deletion is pending). A folder, a read-only file, or
        // a file that opens (no one holds it) is something else of that name.
        const DWORD attributes = GetFileAttributesW(lockPath.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
            return failure(FileProblem::Kind::NameTaken);
        }
        const HANDLE probe = CreateFileW(lockPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            const DWORD why = GetLastError();
            if (why == ERROR_SHARING_VIOLATION || why == ERROR_ACCESS_DENIED || why == ERROR_FILE_NOT_FOUND) {
                return failure(FileProblem::Kind::LockBusy, FileFailure::Because::Busy);
            }
            return failure(why);
        }
        CloseHandle(probe);
        return failure(FileProblem::Kind::NameTaken);
    }

    void unlock(Handle lock) override { CloseHandle(asHandle(lock)); }  // deletes the lock file

    FileResult<Handle> createNew(const std::string& path, std::uint32_t) override {
        const HANDLE file = CreateFileW(widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return failure(GetLastError());
        return fromHandle(file);
    }

    FileResult<Done> mayWrite(const std::string& path) override {
        const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return failure(GetLastError());
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return failure(ERROR_ACCESS_DENIED);
        return Done{};
    }

    // A replaced file keeps its security and owner through ReplaceFileW itself.
    FileResult<Done> setOwner(Handle, std::uint32_t) override { return Done{}; }
    FileResult<Done> setGroup(Handle, std::uint32_t) override { return Done{}; }
    FileResult<Done> setMode(Handle, std::uint32_t) override { return Done{}; }
    // ReplaceFileW gives the new file the old one's security descriptor and streams.
    FileResult<std::vector<FileAttribute>> attributesOf(Handle) override { return std::vector<FileAttribute>{}; }
    FileResult<Done> setAttributes(Handle, const std::vector<FileAttribute>&) override { return Done{}; }

    FileResult<Done> write(Handle file, std::string_view bytes) override {
        const DWORD error = writeAll(asHandle(file), bytes);
        if (error == ERROR_SUCCESS) return Done{};
        return failure(error);
    }

    FileResult<Done> sync(Handle file) override { return doneOr(FlushFileBuffers(asHandle(file))); }

    // Over the old file with ReplaceFileW, which keeps the old file's security, or by a move
    // where there is none. The old file's attributes (hidden, say) go to the new one first, so
    // they stay wherever ReplaceFileW does not carry them over. A replace kept from its work by
    // another program's handle is tried again, waiting a little longer each time, for up to
    // about two seconds.
    FileResult<Done> replace(const std::string& from, const std::string& to) override {
        // Full paths: wine's ReplaceFileW fails on relative ones.
        const std::wstring target = fullPath(widePath(to));
        const std::wstring replacement = fullPath(widePath(from));
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            SetFileAttributesW(replacement.c_str(), attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                                                  FILE_ATTRIBUTE_ARCHIVE |
                                                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        auto wait = std::chrono::milliseconds(10);
        for (;;) {
            DWORD error = ERROR_SUCCESS;
            if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
                if (MoveFileExW(replacement.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                    return Done{};
                }
                error = GetLastError();
            } else if ((error = deletable(target)) == ERROR_SUCCESS) {
                if (ReplaceFileW(target.c_str(), replacement.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                 nullptr)) {
                    return Done{};
                }
                error = GetLastError();
            }
            // The old file was removed but the new one not yet renamed: a move finishes it, at once.
            const bool finishByMove = error == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
            if (!(finishByMove || heldByAnother(error)) || std::chrono::steady_clock::now() + wait > deadline) {
                return failure(error);
            }
            if (finishByMove) continue;
            std::this_thread::sleep_for(wait);
            wait *= 2;
        }
    }

    FileResult<Done> remove(const std::string& path) override { return doneOr(DeleteFileW(widePath(path).c_str())); }

    void syncFolder(const std::string&) override {}  // a replace with write-through lasts by itself
};

}  // namespace

FileSystem& systemFileSystem() {
    static WindowsFileSystem system;  // no state of its own: every call goes to the system
    return system;
}
