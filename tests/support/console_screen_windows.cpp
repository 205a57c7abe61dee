// Test helper for the Windows game: runs it on this console with its input from a file, and
// then writes what the console's screen buffer shows, as UTF-8 lines without trailing blanks,
// to another file, so that a test can see what a player would have seen.
//   console_screen <screen file> <input file> <game>
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc != 4) return 2;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE input = CreateFileW(argv[2], GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING, 0, nullptr);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (input == INVALID_HANDLE_VALUE) return 3;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command = L"\"" + std::wstring(argv[3]) + L"\"";
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        return 4;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output, &info)) return 5;
    std::string screen;
    for (SHORT row = 0; row < info.dwSize.Y; ++row) {
        std::wstring cells(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(output, cells.data(), static_cast<DWORD>(cells.size()), COORD{0, row}, &read);
        cells.resize(read);
        cells.erase(cells.find_last_not_of(L' ') + 1);
        char utf8[4096];
        const int n = WideCharToMultiByte(CP_UTF8, 0, cells.data(), static_cast<int>(cells.size()), utf8, sizeof utf8,
                                          nullptr, nullptr);
        screen.append(utf8, static_cast<std::size_t>(n > 0 ? n : 0));
        screen += '\n';
    }
    FILE* file = _wfopen(argv[1], L"wb");
    if (file == nullptr) return 6;
    std::fwrite(screen.data(), 1, screen.size(), file);
    std::fclose(file);
    return 0;
}
