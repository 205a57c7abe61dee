// Test helper for the Windows game: runs a program on this console between two looks at the
// console's modes, so a test can see whether the program put them back.
//   console_modes_around <program> [arguments...]
// Sets input and output modes no game would choose, prints "before <input> <output>", runs the
// program, and prints "after <input> <output> <exit code>", all in hex, to standard error. It
// survives the Ctrl-C that the program receives.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

BOOL WINAPI survive(DWORD) { return TRUE; }

void show(const char* when, HANDLE input, HANDLE output) {
    DWORD in = 0;
    DWORD out = 0;
    GetConsoleMode(input, &in);
    GetConsoleMode(output, &out);
    std::fprintf(stderr, "%s %lx %lx", when, in, out);
}

}  // namespace

int main() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    SetConsoleMode(input, ENABLE_PROCESSED_INPUT);
    SetConsoleMode(output, ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT);
    SetConsoleCtrlHandler(survive, TRUE);
    show("before", input, output);
    std::fprintf(stderr, "\n");

    // The command line after this program's own name.
    std::wstring line = GetCommandLineW();
    std::size_t start = 0;
    if (line[0] == L'"') {
        start = line.find(L'"', 1) + 1;
    } else {
        start = line.find(L' ');
    }
    std::wstring rest = start == std::wstring::npos ? L"" : line.substr(start);
    rest.erase(0, rest.find_first_not_of(L' '));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, rest.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    show("after", input, output);
    std::fprintf(stderr, " %lx\n", code);
    return 0;
}
