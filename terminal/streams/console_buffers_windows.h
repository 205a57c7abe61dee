// Stream buffers over Windows handles. A console is written with WriteConsoleW and read with
// ReadConsoleW, so the text is right whatever code page the console has (the user's code page
// is left alone); a redirected stream carries the game's GBK bytes, with CR LF line ends as
// text-mode output has them. Write errors (a closed pipe) are dropped: the game goes on. The
// handles are borrowed, not closed.
#pragma once

#include <windows.h>

#include <optional>
#include <streambuf>
#include <string>

#include "encoding/ambiguous_width.h"
#include "encoding/crlf.h"
#include "encoding/gb_to_terminal.h"
#include "encoding/utf8_to_gb.h"
#include "terminal/answers/cursor_report.h"
#include "terminal/screen/clear_splitter.h"
#include "terminal/streams/flushing_output_buffer.h"
#include "terminal/streams/refilling_input_buffer.h"

// How many cells the console gives an ambiguous character: one is written where the cursor is,
// the cursor read back, and the cells it took blanked, with the cursor back where it was.
AmbiguousWidth measureAmbiguousWidth(HANDLE console);

// Takes GBK, writes UTF-16 to a console on every flush, padded as the UTF-8 layer pads for
// `ambiguous`. A character cut by a flush waits for its trail byte. Without virtual-terminal
// processing the clear-screen sequence is done through the console API instead.
class ConsoleOutputBuffer : public FlushingOutputBuffer {
public:
    ConsoleOutputBuffer(HANDLE console, AmbiguousWidth ambiguous, bool virtualTerminal);
    ~ConsoleOutputBuffer() override;

protected:
    void pass(std::string_view gb) override;
    // Code page 936 into UTF-16 in a buffer of its own, a piece at a time, unpadded.
    void passWithoutMemory(std::string_view gb) override;

private:
    void writeText(std::string_view gb);
    void writeUtf8(const std::string& utf8);
    void clearByApi();

    HANDLE console_;
    bool virtualTerminal_;
    GbToUtf8 transcoder_;
    ClearSplitter clears_;
};

// Takes GBK and writes it to a file or pipe, every "\n" as CR LF: the bytes unchanged, or, for
// an MSYS2 or Cygwin terminal that speaks UTF-8, as UTF-8 padded for its `utf8` width.
class CrLfOutputBuffer : public FlushingOutputBuffer {
public:
    explicit CrLfOutputBuffer(HANDLE file, std::optional<AmbiguousWidth> utf8 = std::nullopt);
    ~CrLfOutputBuffer() override;

protected:
    void pass(std::string_view gb) override;
    // The game's bytes with CR LF, through a buffer of its own, untranscoded.
    void passWithoutMemory(std::string_view gb) override;

private:
    void write(std::string_view bytes);

    HANDLE file_;
    std::optional<GbToUtf8> transcoder_;
};

// Reads a console line by line (its own editing and echo) and hands out GBK: a character with
// no GBK form reads as "?", CR LF as "\n"; a character outside the BMP split between two reads
// is one character. Ctrl-Z is the end of the input, as on every Windows console; the end is
// final. A read cut short by Ctrl-C or Ctrl-Break is no end: the process is being ended.
class ConsoleInputBuffer : public RefillingInputBuffer {
public:
    explicit ConsoleInputBuffer(HANDLE console) : console_(console) {}

protected:
    bool refill(std::string& out) override;

private:
    HANDLE console_;
    wchar_t pendingHigh_ = 0;  // the first half of a surrogate pair, read at the end of a read
    CrLfFolder lineEnds_;
    Utf8ToGb transcoder_;
};

// Reads a file or pipe as the bytes come, CR LF as "\n". The end is final. From an MSYS2 or
// Cygwin terminal that speaks UTF-8 (`utf8`), what was typed during the start-up question comes
// first, the answers it still owes are taken out, and UTF-8 is read as GBK.
class CrLfInputBuffer : public RefillingInputBuffer {
public:
    explicit CrLfInputBuffer(HANDLE file, bool utf8 = false, std::string typed = {},
                             CursorReportFilter reports = {});

protected:
    bool refill(std::string& out) override;

private:
    HANDLE file_;
    std::string typed_;
    CursorReportFilter reports_;
    CrLfFolder lineEnds_;
    std::optional<Utf8ToGb> transcoder_;
};
