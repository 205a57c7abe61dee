#include "terminal/streams/console_modes_windows.h"

#include <atomic>
#include <cstdlib>

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace {

// What the control handler, which runs on a thread of its own, and atexit can reach.
struct Saved {
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD mode = 0;
    std::atomic<bool> changed{false};
};
Saved savedInput;
Saved savedOutput;
std::atomic<bool> interrupted{false};

void putBack(Saved& saved) {
    if (saved.changed.exchange(false)) SetConsoleMode(saved.handle, saved.mode);
}

// Sets `mode` on `handle` when it is a console; remembers what it had.
bool take(Saved& saved, HANDLE handle, DWORD add) {
    DWORD mode = 0;
    if (!GetConsoleMode(handle, &mode)) return false;
    saved.handle = handle;
    saved.mode = mode;
    if (!SetConsoleMode(handle, mode | add)) return false;
    saved.changed = true;
    return true;
}

BOOL WINAPI onControl(DWORD type) {
    interrupted = true;
    restoreConsoleModes();
    // Ends the process as the system's own handler does on Windows (wine's exits with 0).
    if (type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT) ExitProcess(STATUS_CONTROL_C_EXIT);
    return FALSE;  // the window closed, a logoff, a shutdown: the system ends the process
}

}  // namespace

bool takeConsoleModes(HANDLE input, HANDLE output) {
    take(savedInput, input, ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
    const bool virtualTerminal =
        take(savedOutput, output, ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    if (!virtualTerminal) take(savedOutput, output, ENABLE_PROCESSED_OUTPUT);
    SetConsoleCtrlHandler(onControl, TRUE);
    std::atexit(restoreConsoleModes);
    return virtualTerminal;
}

void restoreConsoleModes() {
    putBack(savedInput);
    putBack(savedOutput);
}

bool consoleInterrupted() { return interrupted; }
