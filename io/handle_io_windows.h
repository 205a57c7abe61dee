// Writing all of a piece of output to a Windows file or pipe handle, for the terminal layer and
// for Score.txt. Where it fails, the terminal drops the error and the game goes on (as it does
// when any console write fails), and Score.txt's replace tells the player.
#pragma once

#include <windows.h>

#include <string_view>

// Writes all of `bytes` to `file` through `write` (a function like WriteFile without its last
// argument). ERROR_SUCCESS when all went out; otherwise the error of the write that failed,
// ERROR_DISK_FULL for one that wrote nothing.
template <class Write>
DWORD writeAllThrough(const Write& write, HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!write(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written)) return GetLastError();
        if (written == 0) return ERROR_DISK_FULL;
        bytes.remove_prefix(written);
    }
    return ERROR_SUCCESS;
}

// writeAllThrough the system's own WriteFile.
inline DWORD writeAll(HANDLE file, std::string_view bytes) {
    return writeAllThrough(
        [](HANDLE to, const void* data, DWORD size, DWORD* written) { return WriteFile(to, data, size, written, nullptr); },
        file, bytes);
}
