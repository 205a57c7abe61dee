/*
 * Gives the game std::cin and std::cout, or in UTF-8 mode streams of its own over transcoding
 * buffers.
 */
#include "console/terminal.h"

#include <signal.h>
#include <unistd.h>

#include <iostream>

Terminal::Terminal() : Terminal(encodingFromEnvironment()) {}

Terminal::Terminal(Encoding encoding) : encoding_(encoding), in_(&std::cin), out_(&std::cout) {
    signal(SIGPIPE, SIG_IGN);
    if (encoding_ == Encoding::Utf8) {
        inBuffer_ = std::make_unique<Utf8InputBuffer>(STDIN_FILENO);
        outBuffer_ = std::make_unique<Utf8OutputBuffer>(STDOUT_FILENO);
        ownIn_ = std::make_unique<std::istream>(inBuffer_.get());
        ownOut_ = std::make_unique<std::ostream>(outBuffer_.get());
        in_ = ownIn_.get();
        out_ = ownOut_.get();
    }
    // A newly made istream is tied to nothing, so without this a prompt could stay unseen in the
    // buffer during a read.
    in_->tie(out_);
}

Terminal::~Terminal() { out_->flush(); }
