/*
 * Chooses a buffer for each standard handle separately, so redirected input can sit beside console
 * output and the reverse. The streams only borrow these buffers, and tying input to output makes a
 * read flush what was written before it. The destructor flushes before putting the old mode back,
 * so held escape sequences are still written under the mode set for them.
 */
#include <windows.h>

#include <iostream>

#include "console/console_buffers_windows.h"
#include "console/terminal.h"

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

struct Terminal::Restore {
    HANDLE console;
    DWORD mode;
};

Terminal::Terminal() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode fails for a file or pipe, so its result also serves as the redirection test;
    // restore_ then stays empty and the destructor changes no mode.
    if (GetConsoleMode(output, &mode)) {
        restore_ = std::make_unique<Restore>(Restore{output, mode});
        // With escape sequences on, clearing writes the same bytes as everywhere else.
        const bool virtualTerminal =
            SetConsoleMode(output, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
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
    in_ = std::make_unique<std::istream>(inBuffer_.get());
    out_ = std::make_unique<std::ostream>(outBuffer_.get());
    in_->tie(out_.get());
}

Terminal::~Terminal() {
    out_->flush();
    if (restore_) SetConsoleMode(restore_->console, restore_->mode);
}
