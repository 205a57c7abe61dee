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

// Whether the console does what an escape sequence says rather than draw it: a harmless one
// (the cursor saved and put back) is written and the cursor read back. One drawn as text is
// blanked again and the cursor put back where it was. (Wine's console takes the mode and draws
// the sequences; an older console may too.)
bool obeysEscapes(HANDLE output) {
    CONSOLE_SCREEN_BUFFER_INFO before{};
    if (!GetConsoleScreenBufferInfo(output, &before)) return false;
    const wchar_t probe[] = L"\x1b" L"7\x1b" L"8";
    DWORD written = 0;
    if (!WriteConsoleW(output, probe, 4, &written, nullptr)) return false;
    CONSOLE_SCREEN_BUFFER_INFO after{};
    if (!GetConsoleScreenBufferInfo(output, &after)) return false;
    const COORD was = before.dwCursorPosition;
    const COORD is = after.dwCursorPosition;
    if (is.X == was.X && is.Y == was.Y) return true;
    const long cells = static_cast<long>(is.Y - was.Y) * before.dwSize.X + (is.X - was.X);
    if (cells > 0) FillConsoleOutputCharacterW(output, L' ', static_cast<DWORD>(cells), was, &written);
    SetConsoleCursorPosition(output, was);
    return false;
}

}  // namespace

bool takeConsoleModes(HANDLE input, HANDLE output) {
    take(savedInput, input, ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
    bool virtualTerminal = take(savedOutput, output, ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    if (virtualTerminal && !obeysEscapes(output)) {
        putBack(savedOutput);
        virtualTerminal = false;
    }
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
