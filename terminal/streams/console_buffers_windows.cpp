/*
 * Carries the game's GBK text out to a console or a redirected handle, and hands input back as
 * GBK. Towards a console, text passes the clear splitter (only without virtual-terminal
 * processing), is transcoded to UTF-8 and then turned into UTF-16 for WriteConsoleW; towards a
 * file or pipe, the transcoder is optional and CR is added last. Input has its line ends folded
 * before any UTF-8 becomes GBK. The converters keep state between calls, so pieces must reach them
 * in order, and at the end each is finished before the next one down.
 */
#include "terminal/streams/console_buffers_windows.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "io/handle_io_windows.h"
#include "terminal/streams/console_modes_windows.h"

namespace {

// The first call, with no buffer, only counts the units needed; the second fills them. Empty text
// returns early because MultiByteToWideChar treats a length of 0 as an error.
std::wstring utf16(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring units(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), units.data(), n);
    return units;
}

std::string utf8(const wchar_t* units, DWORD count) {
    if (count == 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, units, static_cast<int>(count), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, units, static_cast<int>(count), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

// WriteConsoleW may take fewer units than offered, so the loop goes on from `done`. A failure, or
// a success that wrote nothing, drops the rest; without the second test the loop could spin
// forever.
void writeConsole(HANDLE console, const std::wstring& units) {
    std::size_t done = 0;
    while (done < units.size()) {
        DWORD written = 0;
        if (!WriteConsoleW(console, units.data() + done, static_cast<DWORD>(units.size() - done),
                           &written, nullptr) ||
            written == 0) {
            return;
        }
        done += written;
    }
}

}  // namespace

AmbiguousWidth measureAmbiguousWidth(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO before{};
    CONSOLE_SCREEN_BUFFER_INFO after{};
    // Written in UTF-16, the console is taken as a UTF-8 terminal is when it cannot be measured.
    if (!GetConsoleScreenBufferInfo(console, &before)) return assumedWidth(Encoding::Utf8);
    writeConsole(console, L"\u25CF");  // ●
    const bool read = GetConsoleScreenBufferInfo(console, &after) != 0;
    // Only the cells ● took are blanked, and the cursor goes back where it was: text left on
    // the line before the game started stays.
    const COORD at = before.dwCursorPosition;
    // A cursor going from column 4 to 6 gives 2, so Wide; from 4 to 5 gives 1, so Narrow. A failed
    // read or a changed row gives 0, as the columns cannot be compared then, and the assumed width
    // answers.
    const int cells = read && after.dwCursorPosition.Y == at.Y ? after.dwCursorPosition.X - at.X : 0;
    DWORD done = 0;
    if (cells > 0) FillConsoleOutputCharacterW(console, L' ', static_cast<DWORD>(cells), at, &done);
    SetConsoleCursorPosition(console, at);
    if (cells == 2) return AmbiguousWidth::Wide;
    return cells == 1 ? AmbiguousWidth::Narrow : assumedWidth(Encoding::Utf8);
}

ConsoleOutputBuffer::ConsoleOutputBuffer(HANDLE console, AmbiguousWidth ambiguous, bool virtualTerminal)
    : console_(console), virtualTerminal_(virtualTerminal), transcoder_(ambiguous) {}

// The order matters: drain() may still feed both converters, and the text clears_ gives up goes
// through transcoder_, which therefore finishes last.
ConsoleOutputBuffer::~ConsoleOutputBuffer() {
    drain();
    clears_.finish([this](std::string_view gb) { writeText(gb); });
    std::string rest;
    transcoder_.finish(rest);
    writeUtf8(rest);
}

void ConsoleOutputBuffer::pass(std::string_view gb) {
    if (virtualTerminal_) {
        writeText(gb);
    } else {
        clears_.feed(gb, [this](std::string_view text) { writeText(text); }, [this] { clearByApi(); });
    }
}

// Works from a stack array and goes round transcoder_ and clears_, whose strings could ask for
// memory again.
void ConsoleOutputBuffer::passWithoutMemory(std::string_view gb) {
    wchar_t units[1024];
    while (!gb.empty()) {
        // Pieces that end between two characters: a lead byte is never the last of one.
        std::size_t piece = std::min<std::size_t>(gb.size(), 512);
        std::size_t whole = 0;
        while (whole < piece) whole += static_cast<unsigned char>(gb[whole]) >= 0x81 && whole + 1 < gb.size() ? 2 : 1;
        // May be one more than 512: with a lead byte at index 511 and more bytes after it, `whole`
        // steps from 511 to 513. Even 513 bytes give at most 513 units, well within `units`.
        piece = whole;
        const int n = MultiByteToWideChar(936, 0, gb.data(), static_cast<int>(piece), units, 1024);
        std::size_t done = 0;
        while (n > 0 && done < static_cast<std::size_t>(n)) {
            DWORD written = 0;
            if (!WriteConsoleW(console_, units + done, static_cast<DWORD>(static_cast<std::size_t>(n) - done), &written,
                               nullptr) ||
                written == 0) {
                return;
            }
            done += written;
        }
        gb.remove_prefix(piece);
    }
}

void ConsoleOutputBuffer::writeText(std::string_view gb) {
    std::string encoded;
    transcoder_.feed(gb, encoded);
    writeUtf8(encoded);
}

void ConsoleOutputBuffer::writeUtf8(const std::string& bytes) { writeConsole(console_, utf16(bytes)); }

// Covers the whole screen buffer, scrollback included, not just the visible window. Cells take the
// current attributes, so the colours in use stay; filling does not move the cursor, so it is sent
// home separately.
void ConsoleOutputBuffer::clearByApi() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console_, &info)) return;
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    const COORD home{0, 0};
    DWORD done = 0;
    FillConsoleOutputCharacterW(console_, L' ', cells, home, &done);
    FillConsoleOutputAttribute(console_, info.wAttributes, cells, home, &done);
    SetConsoleCursorPosition(console_, home);
}

// Whether transcoder_ holds a value is the mode from here on: without one, GBK passes unchanged
// but for its line ends.
CrLfOutputBuffer::CrLfOutputBuffer(HANDLE file, std::optional<AmbiguousWidth> utf8) : file_(file) {
    if (utf8) transcoder_.emplace(*utf8);
}

CrLfOutputBuffer::~CrLfOutputBuffer() {
    drain();
    if (transcoder_) {
        std::string rest;
        transcoder_->finish(rest);
        write(rest);
    }
}

void CrLfOutputBuffer::pass(std::string_view gb) {
    if (!transcoder_) {
        write(gb);
        return;
    }
    std::string encoded;
    transcoder_->feed(gb, encoded);
    write(encoded);
}

void CrLfOutputBuffer::passWithoutMemory(std::string_view gb) {
    char bytes[1024];
    std::size_t used = 0;
    for (const char c : gb) {
        // Room for two bytes is kept because "\n" takes two: at 1023 used, the array is written
        // out first, while at 1022 a CR LF still fits.
        if (used + 2 > sizeof bytes) {
            writeAll(file_, std::string_view(bytes, used));
            used = 0;
        }
        if (c == '\n') bytes[used++] = '\r';
        bytes[used++] = c;
    }
    writeAll(file_, std::string_view(bytes, used));
}

// Looking at single bytes is enough in either encoding: 0x0A is never part of a longer character
// in GBK or UTF-8.
void CrLfOutputBuffer::write(std::string_view text) {
    std::string bytes;
    for (const char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    writeAll(file_, bytes);
}

bool ConsoleInputBuffer::refill(std::string& out) {
    wchar_t units[1024];
    DWORD held = 0;
    // The half kept from the last read goes first, so its partner lands right behind it and the
    // pair is converted together; the read then has room for 1023 units.
    if (pendingHigh_ != 0) {
        units[held++] = pendingHigh_;
        pendingHigh_ = 0;
    }
    DWORD count = 0;
    bool ended = false;
    for (int emptyReads = 0;; ++emptyReads) {
        const DWORD room = sizeof units / sizeof units[0] - held;
        const bool read = ReadConsoleW(console_, units + held, room, &count, nullptr);
        // An aborted read is not taken for the end here; it falls through to the interrupt check
        // below.
        if (!read && GetLastError() != ERROR_OPERATION_ABORTED) {
            ended = true;
            count = 0;
            break;
        }
        if (read && count > 0) break;
        // Nothing read: Ctrl-C or Ctrl-Break cut the read short, and the process is being ended
        // on another thread. That is never the end of the input (nothing may happen now: a
        // record written, say), so wait for the end. A console that keeps returning nothing
        // without any of them has ended, though.
        if (consoleInterrupted()) Sleep(INFINITE);
        // The 21st empty read in a row ends the input, after 20 sleeps of 50 ms, about a second.
        if (emptyReads == 20) {
            ended = true;
            count = 0;
            break;
        }
        Sleep(50);
    }
    // Now counts the held unit too. Unless the input has ended, at least one unit was read, so
    // `units[count - 1]` exists; at the end `count` may be 0, which is why `ended` is tested
    // first.
    count += held;
    // A character outside the BMP whose second half has not been read yet waits for it.
    if (!ended && units[count - 1] >= 0xD800 && units[count - 1] <= 0xDBFF) pendingHigh_ = units[--count];
    std::string text = utf8(units, count);
    // Ctrl-Z ends the input; what was typed before it on the line still counts.
    const std::size_t ctrlZ = text.find('\x1A');
    if (ctrlZ != std::string::npos) {
        text.resize(ctrlZ);
        ended = true;
    }
    std::string folded;
    lineEnds_.feed(text, folded);
    // Finished before the transcoder is fed, so that whatever this adds is still transcoded.
    if (ended) lineEnds_.finish(folded);
    transcoder_.feed(folded, out);
    if (ended) transcoder_.finish(out);
    return !ended;
}

CrLfInputBuffer::CrLfInputBuffer(HANDLE file, bool utf8, std::string typed, CursorReportFilter reports)
    : file_(file), typed_(std::move(typed)), reports_(std::move(reports)) {
    if (utf8) transcoder_.emplace();
}

// What was typed early is handed on by itself, without touching the file, so a first call never
// blocks while such text waits. It takes the same path as bytes read later.
bool CrLfInputBuffer::refill(std::string& out) {
    std::string raw = std::move(typed_);
    // A moved-from string has no guaranteed content; clearing it makes sure the next call reads
    // the file.
    typed_.clear();
    bool ended = false;
    if (raw.empty()) {
        char chunk[4096];
        DWORD count = 0;
        // A failed read, such as from a pipe whose writer has closed, and a read of 0 bytes both
        // count as the end.
        ended = !ReadFile(file_, chunk, sizeof chunk, &count, nullptr) || count == 0;
        raw.assign(chunk, ended ? 0 : count);
    }
    std::string unfiltered;
    // Reports are taken out before line ends and encoding are touched, so the filter sees the
    // terminal's bytes as sent. It keeps its state between calls, as a report may be split between
    // two reads.
    reports_.feed(raw, unfiltered);
    if (ended) reports_.finish(unfiltered);
    std::string folded;
    lineEnds_.feed(unfiltered, folded);
    if (ended) lineEnds_.finish(folded);
    if (transcoder_) {
        transcoder_->feed(folded, out);
        if (ended) transcoder_->finish(out);
    } else {
        out += folded;
    }
    return !ended;
}
