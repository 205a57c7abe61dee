#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ios>
#include <istream>
#include <ostream>
#include <utility>

#include "encoding/encoding_mode.h"
#include "terminal/input/plain_input_posix.h"
#include "terminal/input/terminal_input_posix.h"
#include "terminal/question/ask_terminal_posix.h"
#include "terminal/question/question.h"
#include "terminal/screen/screen_posix.h"
#include "terminal/speech/speech.h"
#include "terminal/streams/fd_buffers_posix.h"
#include "terminal/terminal.h"

namespace {

// A terminal that takes escape sequences: TERM set, and not "dumb".
bool takesEscapeSequences() {
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

// Whether standard error is a terminal, and the very one standard output is.
bool errorOnTheSameTerminal() {
    struct stat out {}, err {};
    return isatty(STDERR_FILENO) && isatty(STDOUT_FILENO) && fstat(STDOUT_FILENO, &out) == 0 &&
           fstat(STDERR_FILENO, &err) == 0 && out.st_rdev == err.st_rdev;
}

}  // namespace

Terminal::Terminal() {
    signal(SIGPIPE, SIG_IGN);
    // Past the file-size limit a write fails (EFBIG) rather than ending the game, so that a
    // record Score.txt could not take is told of.
    signal(SIGXFSZ, SIG_IGN);
    const Encoding locale = encodingFromEnvironment();
    const Screen::Kind kind = isatty(STDOUT_FILENO) ? Screen::Kind::Terminal : Screen::Kind::NotATerminal;
    std::shared_ptr<Screen> screen;
    std::unique_ptr<InputSource> input;
    // Only a terminal on both sides can be asked, and answers where the game reads; the game
    // then holds it and edits every line itself.
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && takesEscapeSequences()) {
        StartupAnswer answer = askTerminal(STDIN_FILENO, STDOUT_FILENO, locale);
        screen = std::make_shared<Screen>(STDOUT_FILENO, std::make_shared<Speech>(answer.question.decision()), kind);
        input = std::make_unique<TerminalInput>(STDIN_FILENO, screen, std::move(answer));
    } else {
        screen = std::make_shared<Screen>(STDOUT_FILENO, std::make_shared<Speech>(decide(locale, {})), kind);
        input = std::make_unique<PlainInput>(STDIN_FILENO);
    }
    // Standard error on the same terminal takes part in its screen; anywhere else it speaks as
    // the locale says.
    if (errorOnTheSameTerminal()) {
        errBuffer_ = std::make_unique<FdOutputBuffer>(screen, STDERR_FILENO);
    } else {
        errBuffer_ = std::make_unique<FdOutputBuffer>(std::make_shared<Screen>(
            STDERR_FILENO, std::make_shared<Speech>(decide(locale, {})), Screen::Kind::NotATerminal));
    }
    inBuffer_ = std::make_unique<FdInputBuffer>(std::move(input), screen->speechShared());
    outBuffer_ = std::make_unique<FdOutputBuffer>(std::move(screen));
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
        stream->exceptions(std::ios::goodbit);
    }
    out_->flush();
    err_->flush();
}
