// Test helper for the Windows game: holds a file open as an ordinary C++ input stream does
// (reading and writing shared, deletion not), as virus scanners, indexers and editors do.
//   hold_file <path> <milliseconds>
// Prints "held" once the file is open, keeps it that long, and exits 0; 1 when it cannot open it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const HANDLE file = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    std::puts("held");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
    CloseHandle(file);
    return 0;
}
