#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <utility>

#include "encoding/encoding_mode.h"
#include "encoding/gb_to_utf8.h"
#include "encoding/padded_gb.h"
#include "encoding/transcoder.h"
#include "encoding/utf8_to_gb.h"
#include "terminal/input/screen_line.h"
#include "terminal/input/terminal_input_posix.h"
#include "terminal/question/ask_terminal_posix.h"
#include "terminal/question/question.h"
#include "terminal/streams/fd_buffers_posix.h"
#include "terminal/terminal.h"

namespace {

// A terminal that takes escape sequences: TERM set, and not "dumb".
bool takesEscapeSequences() {
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

}  // namespace

Terminal::Terminal() {
    signal(SIGPIPE, SIG_IGN);
    const Encoding locale = encodingFromEnvironment();
    Decision decision = decide(locale, {});
    std::unique_ptr<TerminalInput> input;
    std::shared_ptr<ScreenLine> screen;  // for the input, while it edits a line itself
    // Only a terminal on both sides can be asked, and answers where the game reads.
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && takesEscapeSequences()) {
        StartupAnswer answer = askTerminal(STDIN_FILENO, STDOUT_FILENO, locale);
        decision = answer.decision;
        screen = std::make_shared<ScreenLine>();
        input = std::make_unique<TerminalInput>(STDIN_FILENO, STDOUT_FILENO, std::move(answer), screen);
    } else {
        input = std::make_unique<TerminalInput>(STDIN_FILENO);
    }
    // A UTF-8 terminal is spoken to in UTF-8, padded for its width; a GBK one gets the game's
    // bytes, padded where it draws ambiguous characters one column wide.
    std::unique_ptr<Transcoder> toTerminal;
    std::unique_ptr<Transcoder> fromTerminal;
    if (decision.encoding == Encoding::Utf8) {
        toTerminal = std::make_unique<GbToUtf8>(decision.width);
        fromTerminal = std::make_unique<Utf8ToGb>();
    } else if (decision.width == AmbiguousWidth::Narrow) {
        toTerminal = std::make_unique<PaddedGb>();
    }
    inBuffer_ = std::make_unique<FdInputBuffer>(std::move(input), std::move(fromTerminal));
    outBuffer_ = std::make_unique<FdOutputBuffer>(STDOUT_FILENO, std::move(toTerminal), std::move(screen));
    in_ = std::make_unique<std::istream>(inBuffer_.get());
    out_ = std::make_unique<std::ostream>(outBuffer_.get());
    in_->tie(out_.get());
}

Terminal::~Terminal() { out_->flush(); }
