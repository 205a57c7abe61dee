/*
 * Picks a stream buffer for each of the three standard handles, builds the tied streams on them,
 * and undoes the console changes at the end. The constructor takes the console modes first, then
 * goes one of two ways: an MSYS pair in a UTF-8 locale is asked once and the answer sets up the
 * buffers, while otherwise each handle is judged by itself, so console input can go with
 * redirected output. The destructor flushes before it restores the modes, because the buffers
 * outlive its body.
 */
#include <windows.h>

#include <ios>
#include <istream>
#include <optional>
#include <ostream>
#include <utility>

#include "encoding/encoding_mode.h"
#include "terminal/question/ask_pty_windows.h"
#include "terminal/question/msys_pty_windows.h"
#include "terminal/streams/console_buffers_windows.h"
#include "terminal/streams/console_modes_windows.h"
#include "terminal/terminal.h"

Terminal::Terminal() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    // With escape sequences on, clearing writes the same bytes as everywhere else.
    const bool virtualTerminal = takeConsoleModes(input, output);
    // Only the success of GetConsoleMode counts below: it fails for a file or a pipe, which tells
    // a redirected handle from a console. The value stored here is never read.
    DWORD mode = 0;
    if (isMsysPty(input) && isMsysPty(output) && encodingFromEnvironment() == Encoding::Utf8) {
        // An MSYS2 or Cygwin terminal in a UTF-8 locale: asked as a POSIX terminal is.
        PtyAnswer answer = askPty(input, output, Encoding::Utf8);
        outBuffer_ = std::make_unique<CrLfOutputBuffer>(output, answer.decision.width);
        if (isMsysPty(error)) {
            errBuffer_ = std::make_unique<CrLfOutputBuffer>(error, answer.decision.width);
        } else {
            errBuffer_ = std::make_unique<CrLfOutputBuffer>(error);
        }
        inBuffer_ = std::make_unique<CrLfInputBuffer>(input, true, std::move(answer.typed),
                                                      std::move(answer.reports));
    } else {
        // Stays empty when output is redirected, and error then measures for itself; with both on
        // consoles, the width measured on output serves both.
        std::optional<AmbiguousWidth> ambiguous;
        if (GetConsoleMode(output, &mode)) {
            ambiguous = measureAmbiguousWidth(output);
            outBuffer_ = std::make_unique<ConsoleOutputBuffer>(output, *ambiguous, virtualTerminal);
        } else {
            outBuffer_ = std::make_unique<CrLfOutputBuffer>(output);
        }
        if (GetConsoleMode(error, &mode)) {
            if (!ambiguous) ambiguous = measureAmbiguousWidth(error);
            errBuffer_ = std::make_unique<ConsoleOutputBuffer>(error, *ambiguous, false);  // never clears
        } else {
            errBuffer_ = std::make_unique<CrLfOutputBuffer>(error);
        }
        if (GetConsoleMode(input, &mode)) {
            inBuffer_ = std::make_unique<ConsoleInputBuffer>(input);
        } else {
            inBuffer_ = std::make_unique<CrLfInputBuffer>(input);
        }
    }
    in_ = std::make_unique<std::istream>(inBuffer_.get());
    out_ = std::make_unique<std::ostream>(outBuffer_.get());
    err_ = std::make_unique<std::ostream>(errBuffer_.get());
    in_->tie(out_.get());
    err_->tie(out_.get());
}

Terminal::~Terminal() {
    // A destructor throws nothing: streams that say when they fail stop saying it now.
    for (std::ios* stream : {static_cast<std::ios*>(in_.get()), static_cast<std::ios*>(out_.get()),
                             static_cast<std::ios*>(err_.get())}) {
        // A failed flush sets badbit, which throws if the stream's exception mask includes it, and
        // an exception leaving a destructor ends in std::terminate.
        stream->exceptions(std::ios::goodbit);
    }
    out_->flush();
    err_->flush();
    restoreConsoleModes();
}
