#include <windows.h>

#include <istream>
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
    // With escape sequences on, clearing writes the same bytes as everywhere else.
    const bool virtualTerminal = takeConsoleModes(input, output);
    DWORD mode = 0;
    if (isMsysPty(input) && isMsysPty(output) && encodingFromEnvironment() == Encoding::Utf8) {
        // An MSYS2 or Cygwin terminal in a UTF-8 locale: asked as a POSIX terminal is.
        PtyAnswer answer = askPty(input, output, Encoding::Utf8);
        outBuffer_ = std::make_unique<CrLfOutputBuffer>(output, answer.decision.width);
        inBuffer_ = std::make_unique<CrLfInputBuffer>(input, true, std::move(answer.typed),
                                                      std::move(answer.reports));
    } else {
        if (GetConsoleMode(output, &mode)) {
            outBuffer_ = std::make_unique<ConsoleOutputBuffer>(output, measureAmbiguousWidth(output),
                                                               virtualTerminal);
        } else {
            outBuffer_ = std::make_unique<CrLfOutputBuffer>(output);
        }
        if (GetConsoleMode(input, &mode)) {
            inBuffer_ = std::make_unique<ConsoleInputBuffer>(input);
        } else {
            inBuffer_ = std::make_unique<CrLfInputBuffer>(input);
        }
    }
    in_ = std::make_unique<std::istream>(inBuffer_.get());
    out_ = std::make_unique<std::ostream>(outBuffer_.get());
    in_->tie(out_.get());
}

Terminal::~Terminal() {
    out_->flush();
    restoreConsoleModes();
}
