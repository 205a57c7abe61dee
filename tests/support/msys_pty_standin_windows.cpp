// Test helper for the Windows game: stands in for an MSYS2 terminal (mintty). It runs a program
// with pipes named as that terminal's are for standard input and output, passes what the
// program writes to its own standard output and what it reads from its own standard input, and
// has the answers to the start-up question's two cursor-position requests waiting, as a
// terminal that draws ● in `columns` columns would give them (0: it never answers). Waiting
// already, they are there however slowly wine passes them on; the test sees the requests in
// what the program wrote.
//   msys_pty_standin <columns> <program> [arguments...]
// Exits with the program's exit code.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

HANDLE server;  // the terminal's end of what the program reads
HANDLE started;  // set once the program has written: it has looked at its pipes by then

void writeAll(HANDLE to, const char* bytes, DWORD size) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(to, bytes, size, &written, nullptr) || written == 0) return;
        bytes += written;
        size -= written;
    }
}

// The pipe pair "\\.\pipe\msys-<key>-pty<n>-{from,to}-master": the terminal's end, and the
// program's end, which it inherits.
HANDLE makePipe(const std::wstring& name, bool toMaster, HANDLE& programEnd) {
    const std::wstring path = L"\\\\.\\pipe\\" + name;
    const HANDLE ours = CreateNamedPipeW(path.c_str(), toMaster ? PIPE_ACCESS_INBOUND : PIPE_ACCESS_OUTBOUND,
                                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 65536, 65536, 0, nullptr);
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    programEnd = CreateFileW(path.c_str(), toMaster ? GENERIC_WRITE : GENERIC_READ, 0, &inherited,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ConnectNamedPipe(ours, nullptr);
    return ours;
}

// Passes the program's output on.
void passOutput(HANDLE from) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(from, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        SetEvent(started);
        writeAll(out, chunk, got);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const int columns = std::atoi(argv[1]);
    const std::wstring key = L"msys-0123456789abcdef-pty" + std::to_wstring(GetCurrentProcessId());
    started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE programIn = nullptr;
    HANDLE programOut = nullptr;
    server = makePipe(key + L"-from-master", false, programIn);
    const HANDLE fromProgram = makePipe(key + L"-to-master", true, programOut);
    if (columns > 0) {
        // Where the cursor was when asked first (column 1), and after ●.
        const std::string answers = "\x1b[1;1R\x1b[1;" + std::to_string(1 + columns) + "R";
        writeAll(server, answers.data(), static_cast<DWORD>(answers.size()));
    }

    // The command line after this program's name and the columns.
    std::wstring line = GetCommandLineW();
    for (int word = 0; word < 2; ++word) {
        std::size_t end = line[0] == L'"' ? line.find(L'"', 1) + 1 : line.find(L' ');
        line.erase(0, end);
        line.erase(0, line.find_first_not_of(L' '));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = programIn;
    startup.hStdOutput = programOut;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        return 3;
    }
    CloseHandle(programIn);
    CloseHandle(programOut);
    std::thread output(passOutput, fromProgram);
    // The player's keys: this program's standard input, as it comes, once the program is going
    // (the end of them closes the pipe, and a closed pipe has no name left to look at).
    std::thread keys([] {
        WaitForSingleObject(started, INFINITE);
        const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
        char chunk[4096];
        DWORD got = 0;
        while (ReadFile(in, chunk, sizeof chunk, &got, nullptr) && got > 0) writeAll(server, chunk, got);
        CloseHandle(server);
    });
    keys.detach();
    WaitForSingleObject(process.hProcess, INFINITE);
    output.join();
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
}
