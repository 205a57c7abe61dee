/*
 * Tells a terminal's pipe from other pipes by the name the system gives it. The handle check
 * fetches that name and leaves the decision to the name check, which consumes it from left to
 * right and needs no handle.
 */
#include "terminal/question/msys_pty_windows.h"

#include <cwctype>

namespace {

bool startsWith(std::wstring_view text, std::wstring_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

bool isMsysPtyPipeName(std::wstring_view name) {
    for (const std::wstring_view system : {std::wstring_view(L"\\msys-"), std::wstring_view(L"\\cygwin-")}) {
        if (!startsWith(name, system)) continue;
        std::wstring_view rest = name.substr(system.size());
        // The installation's key: hex digits up to the next "-".
        const std::size_t dash = rest.find(L'-');
        if (dash == 0 || dash == std::wstring_view::npos) return false;
        for (const wchar_t c : rest.substr(0, dash)) {
            if (!std::iswxdigit(c)) return false;
        }
        // The dash stays in front, as the next prefix begins with it.
        rest.remove_prefix(dash);
        if (!startsWith(rest, L"-pty")) return false;
        rest.remove_prefix(4);
        std::size_t digits = 0;
        while (digits < rest.size() && std::iswdigit(rest[digits])) ++digits;
        if (digits == 0) return false;
        rest.remove_prefix(digits);
        // Newer Cygwin adds "-nat" (or another part) for programs that are not its own.
        return startsWith(rest, L"-to-master") || startsWith(rest, L"-from-master");
    }
    return false;
}

bool isMsysPty(HANDLE handle) {
    if (GetFileType(handle) != FILE_TYPE_PIPE) return false;
    // The struct ends in a one-character array, so the name runs on into the extra room; if it
    // does not fit, the call fails and the answer is false.
    alignas(FILE_NAME_INFO) char buffer[sizeof(FILE_NAME_INFO) + MAX_PATH * sizeof(wchar_t)];
    if (!GetFileInformationByHandleEx(handle, FileNameInfo, buffer, sizeof buffer)) return false;
    const auto* info = reinterpret_cast<const FILE_NAME_INFO*>(buffer);
    // The length is in bytes, hence the division.
    return isMsysPtyPipeName(std::wstring_view(info->FileName, info->FileNameLength / sizeof(wchar_t)));
}
