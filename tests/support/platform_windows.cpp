/*
 * Gives the tests GBK bytes by way of UTF-16, text files with CR LF line ends, and this process's
 * id.
 */
#include <windows.h>

#include <stdexcept>

#include "tests/support/gbk.h"
#include "tests/support/process_id.h"

std::string gbk(std::string_view utf8) {
    // MultiByteToWideChar fails on a length of 0, so empty text would throw as "not UTF-8" below.
    if (utf8.empty()) return {};
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                          static_cast<int>(utf8.size()), nullptr, 0);
    if (units <= 0) throw std::runtime_error("not UTF-8");
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
    BOOL usedDefault = FALSE;
    // Without WC_NO_BEST_FIT_CHARS a lookalike could replace a character GBK lacks and leave
    // usedDefault false, so nothing would throw.
    const int n = WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide.data(), units, nullptr, 0,
                                      nullptr, &usedDefault);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide.data(), units, out.data(), n, nullptr, &usedDefault);
    if (usedDefault) throw std::runtime_error("text has no GBK form");
    return out;
}

std::string asTextFile(std::string_view lines) {
    std::string text;
    for (const char c : lines) {
        // Expects bare line feeds: "a\n" becomes "a\r\n", but "a\r\n" would become "a\r\r\n".
        if (c == '\n') text += '\r';
        text += c;
    }
    return text;
}

unsigned long currentProcessId() { return GetCurrentProcessId(); }
