/*
 * Fetches the system's text for an error code as UTF-16, trims its end and converts it to code
 * page 936 for the stream. Both a failed lookup and exhausted memory fall back to the bare number.
 */
#include <windows.h>

#include <new>
#include <ostream>
#include <string>

#include "leaderboard/system_message.h"

namespace {

// What has no GBK form shows as "?"; the line end the message comes with goes.
std::string systemMessage(int error) {
    wchar_t* message = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    // On failure length is 0, which gives an empty string and so the "error N" text below.
    std::wstring wide(message != nullptr ? message : L"", length);
    LocalFree(message);
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ')) wide.pop_back();
    if (wide.empty()) return "error " + std::to_string(error);
    // The first call only measures; the explicit length keeps a terminating NUL out of the count.
    const int size = WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, "?", nullptr);
    std::string gbk(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), gbk.data(), size, "?", nullptr);
    return gbk;
}

}  // namespace

void writeSystemMessage(std::ostream& out, int error) {
    try {
        out << systemMessage(error);
    } catch (const std::bad_alloc&) {
        out << "error " << error;  // the words take memory to convert
    }
}
