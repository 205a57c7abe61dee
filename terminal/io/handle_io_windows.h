// Writing all of a piece of output to a Windows file or pipe handle. Errors (a closed pipe, a
// full disk) end the write and are dropped: the game goes on, as it does when any console write
// fails.
#pragma once

#include <windows.h>

#include <string_view>

inline void writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || written == 0) {
            return;
        }
        bytes.remove_prefix(written);
    }
}
