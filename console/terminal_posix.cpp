/*
 * Builds the game's two streams over the standard descriptors, transcoding under a UTF-8 locale
 * and passing bytes unchanged otherwise. The buffers must exist before the streams made over them,
 * and the tie comes last because it needs both.
 */
#include <signal.h>
#include <unistd.h>

#include <istream>
#include <ostream>
#include <utility>

#include "console/encoding_mode.h"
#include "console/fd_buffers_posix.h"
#include "console/terminal.h"
#include "console/transcoding_buffers.h"
#include "console/width_probe.h"

struct Terminal::Restore {};

Terminal::Terminal() {
    signal(SIGPIPE, SIG_IGN);
    if (encodingFromEnvironment() == Encoding::Utf8) {
        // Only a terminal on both sides can be asked, and answers where the game reads.
        WidthProbe probe;
        if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
            probe = probeAmbiguousWidth(STDIN_FILENO, STDOUT_FILENO);
        }
        // Input typed while the width question was pending is handed on, so the game still reads
        // it.
        inBuffer_ = std::make_unique<Utf8InputBuffer>(STDIN_FILENO, std::move(probe.typedAhead),
                                                      std::move(probe.input));
        outBuffer_ = std::make_unique<Utf8OutputBuffer>(STDOUT_FILENO, probe.width);
    } else {
        inBuffer_ = std::make_unique<FdInputBuffer>(STDIN_FILENO);
        outBuffer_ = std::make_unique<FdOutputBuffer>(STDOUT_FILENO);
    }
    in_ = std::make_unique<std::istream>(inBuffer_.get());
    out_ = std::make_unique<std::ostream>(outBuffer_.get());
    in_->tie(out_.get());
}

// The streams and buffers still exist here, since members are destroyed after this body.
Terminal::~Terminal() { out_->flush(); }
