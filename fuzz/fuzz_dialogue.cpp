// The whole dialogue on arbitrary input: the real menu and match code reads the bytes as its
// standard input, in GBK mode (even first byte) or through the terminal's streams (odd), as
// from a terminal whose lines the game edits itself, or one that edits its own. It must end,
// without a sanitizer report, when the menu says goodbye or the input runs out.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

#include "app/menu.h"
#include "dialogue/reads.h"
#include "fuzz/fuzz_support.h"
#include "terminal/answers/owed_answers_posix.h"
#include "terminal/input/terminal_input_posix.h"
#include "terminal/streams/fd_buffers_posix.h"

namespace {

struct InputEnded {};

[[noreturn]] void stopHere(std::istream&) { throw InputEnded{}; }

const EndOfInputHandler kStopHere{&stopHere};

// A player's canonical mode with the usual editing keys, for the game to edit by.
termios canonicalMode() {
    termios mode{};
    mode.c_lflag = ICANON | ECHO | ECHOE | ECHOCTL | IEXTEN;
    mode.c_iflag = IMAXBEL;
    for (cc_t& c : mode.c_cc) c = _POSIX_VDISABLE;
    mode.c_cc[VERASE] = 0x7F;
    mode.c_cc[VWERASE] = 0x17;
    mode.c_cc[VKILL] = 0x15;
    mode.c_cc[VREPRINT] = 0x12;
    mode.c_cc[VEOF] = 0x04;
    mode.c_cc[VLNEXT] = 0x16;
    return mode;
}

void play(std::istream& in, std::ostream& out, const std::string& scoreFile) {
    in.tie(&out);
    setEndOfInputHandler(in, &kStopHere);
    AiSide ai;
    YourSide you;
    Leaderboard leaderboard(scoreFile);
    std::ostringstream err;
    try {
        runMenu(ai, you, leaderboard, in, out, err);
    } catch (const InputEnded&) {
    }
    // A folder of its own, nothing else writing there: every record is kept, and nothing told.
    if (!err.str().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string scoreFile = fuzzDirectory() + "/Score.txt";
    std::remove(scoreFile.c_str());
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

    if (data[0] % 2 == 0) {
        std::istringstream in(input);
        DiscardBuffer sink;
        std::ostream out(&sink);
        play(in, out, scoreFile);
        return 0;
    }
    // Terminal mode: the bytes come through a pipe, as from a terminal, and the output goes to
    // /dev/null; the first byte also picks the terminal's encoding and ambiguous width, whether
    // the game edits the lines, and whether the start-up question's answers are still owed
    // (they may then come in the input, and have the screen drawn again). Inputs larger than a
    // pipe holds are left out.
    if (input.size() > 60000) return 0;
    int fds[2];
    if (pipe(fds) != 0) return 0;
    const bool written = write(fds[1], input.data(), input.size()) == static_cast<ssize_t>(input.size());
    close(fds[1]);
    const int devNull = open("/dev/null", O_WRONLY);
    if (written && devNull >= 0) {
        StartupAnswer question;
        question.question = StartupQuestion(data[0] & 16 ? Encoding::Unnamed : Encoding::Utf8);
        owed_answers::forget();  // each input a game of its own
        if (data[0] & 2) owed_answers::roundAsked(question.question.firstRound().answers);
        question.held = (data[0] & 8) != 0;
        question.player = canonicalMode();
        auto screen = std::make_shared<Screen>(
            devNull,
            std::make_shared<Speech>(Decision{data[0] & 32 ? Encoding::Gbk : Encoding::Utf8,
                                              data[0] & 4 ? AmbiguousWidth::Wide : AmbiguousWidth::Narrow}),
            data[0] & 8 ? Screen::Kind::FullScreen : Screen::Kind::Terminal);
        FdInputBuffer inBuffer(std::make_unique<TerminalInput>(fds[0], screen, std::move(question)),
                               screen->speechShared());
        FdOutputBuffer outBuffer(screen);
        std::istream in(&inBuffer);
        std::ostream out(&outBuffer);
        play(in, out, scoreFile);
    }
    if (devNull >= 0) close(devNull);
    close(fds[0]);
    return 0;
}
