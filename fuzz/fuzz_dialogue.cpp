// The whole dialogue on arbitrary input: the real menu and match code reads the bytes as its
// standard input, in GBK mode (even first byte) or through the UTF-8 transcoding streams (odd).
// It must end, without a sanitizer report, when the menu says goodbye or the input runs out.
#include <fcntl.h>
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
#include "encoding/gb_to_utf8.h"
#include "encoding/utf8_to_gb.h"
#include "fuzz/fuzz_support.h"
#include "terminal/streams/fd_buffers_posix.h"

namespace {

struct InputEnded {};

[[noreturn]] void stopHere(std::istream&) { throw InputEnded{}; }

const EndOfInputHandler kStopHere{&stopHere};

void play(std::istream& in, std::ostream& out, const std::string& scoreFile) {
    in.tie(&out);
    setEndOfInputHandler(in, &kStopHere);
    AiSide ai;
    YourSide you;
    Leaderboard leaderboard(scoreFile);
    try {
        runMenu(ai, you, leaderboard, in, out);
    } catch (const InputEnded&) {
    }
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
    // UTF-8 mode: the bytes come through a pipe, as from a terminal, and the output through
    // the transcoder to /dev/null; the first byte also picks the terminal's ambiguous width and
    // whether the answer to the start-up question is still owed. Inputs larger than a pipe
    // holds are left out.
    if (input.size() > 60000) return 0;
    int fds[2];
    if (pipe(fds) != 0) return 0;
    const bool written = write(fds[1], input.data(), input.size()) == static_cast<ssize_t>(input.size());
    close(fds[1]);
    const int devNull = open("/dev/null", O_WRONLY);
    if (written && devNull >= 0) {
        StartupAnswer question;  // as from a terminal that did no line editing of its own
        question.reports.expectReports(data[0] & 2 ? 2 : 0);
        FdInputBuffer inBuffer(std::make_unique<TerminalInput>(fds[0], -1, std::move(question)),
                               std::make_unique<Utf8ToGb>());
        FdOutputBuffer outBuffer(
            devNull, std::make_unique<GbToUtf8>(data[0] & 4 ? AmbiguousWidth::Wide : AmbiguousWidth::Narrow));
        std::istream in(&inBuffer);
        std::ostream out(&outBuffer);
        play(in, out, scoreFile);
    }
    if (devNull >= 0) close(devNull);
    close(fds[0]);
    return 0;
}
