#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "dialogue/screen.h"
#include "terminal/answers/owed_answers_posix.h"
#include "terminal/input/plain_input_posix.h"
#include "terminal/input/terminal_input_posix.h"
#include "terminal/streams/fd_buffers_posix.h"
#include "tests/support/failing_allocations.h"
#include "tests/support/gbk.h"
#include "tests/support/pipe_posix.h"

namespace {

constexpr Decision kUtf8{Encoding::Utf8, AmbiguousWidth::Narrow};

std::shared_ptr<Screen> utf8Screen(int fd) {
    return std::make_shared<Screen>(fd, std::make_shared<Speech>(kUtf8), Screen::Kind::NotATerminal);
}

TEST(FdOutputBufferToUtf8, FlushWritesUtf8AndHoldsACharacterCutByTheFlush) {
    Pipe pipe;
    {
        FdOutputBuffer buffer(utf8Screen(pipe.fds[1]));
        std::ostream out(&buffer);
        out << gbk("　│") << '\xA1' << std::flush;
        EXPECT_EQ(pipe.readAvailable(), "　│");
        out << '\xF1' << gbk("黑│") << std::flush;
        EXPECT_EQ(pipe.readAvailable(), "● 黑│");
        out << '\xA1' << "\n";  // a lead byte that never gets its trail
    }
    EXPECT_EQ(pipe.readAvailable(), "\xEF\xBF\xBD\n");
}

TEST(FdOutputBufferToUtf8, LongOutputPassesThroughTheBufferWhole) {
    Pipe pipe;
    std::string expected;
    std::string gb;
    for (int i = 0; i < 3000; ++i) {
        gb += gbk("│●");
        expected += "│ ● ";
    }
    gb += gbk("│");  // a board's row: each character before the last bar padded
    expected += "│";
    FdOutputBuffer buffer(utf8Screen(pipe.fds[1]));
    std::ostream out(&buffer);
    out << gb << std::flush;
    std::string got;
    while (got.size() < expected.size()) got += pipe.readAvailable();
    EXPECT_EQ(got, expected);
}

TEST(FdOutputBufferToUtf8, AFailedWriteIsDroppedAndLaterOutputStillGoesOut) {
    // More than a pipe holds, to a reader that has gone: the write must give up, not retry.
    Pipe gone;
    close(gone.fds[0]);
    gone.fds[0] = -1;
    signal(SIGPIPE, SIG_IGN);
    Pipe later;
    FdOutputBuffer buffer(utf8Screen(gone.fds[1]));
    std::ostream out(&buffer);
    out << std::string(1 << 20, 'x') << std::flush;
    // The same descriptor now leads to a reader again: what is written next reaches it whole.
    ASSERT_EQ(dup2(later.fds[1], gone.fds[1]), gone.fds[1]);
    out << gbk("游戏结束") << std::flush;
    EXPECT_EQ(later.readAvailable(), "游戏结束");
}

// Where the memory has run out, what the game says still gets out, spoken as decided, clears and
// all: without memory of its own, unpadded.
TEST(FdOutputBufferToUtf8, WithoutMemoryTheGamesWordsStillGoOut) {
    Pipe pipe;
    const std::string said = gbk("新记录未能存入 Score.txt：内存不足\n") + CLEAR_SCREEN + gbk("│●│");
    const auto screen =
        std::make_shared<Screen>(pipe.fds[1], std::make_shared<Speech>(kUtf8), Screen::Kind::FullScreen);
    FdOutputBuffer buffer(screen);
    std::ostream out(&buffer);
    out << said;
    allocations::failFrom(1, true);
    out << std::flush;
    const std::size_t failed = allocations::succeedAgain();
    EXPECT_GT(failed, 0u) << "nothing asked for memory: the test shows nothing";
    EXPECT_EQ(pipe.readWaiting(), "新记录未能存入 Score.txt：内存不足\n\x1b[H\x1b[2J│●│");
    EXPECT_TRUE(out.good());
}

TEST(FdInputBufferFromUtf8, ReadsGbkAndTheEndIsFinal) {
    Pipe pipe;
    pipe.write("张三 \xE4\xB8");  // the last character is cut short by the end of input
    pipe.closeWrite();
    FdInputBuffer buffer(std::make_unique<PlainInput>(pipe.fds[0]), std::make_shared<Speech>(kUtf8));
    std::istream in(&buffer);
    std::string all(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(all, gbk("张三 ") + "??");
    EXPECT_EQ(in.rdbuf()->sgetc(), std::char_traits<char>::eof());
}

TEST(FdInputBufferFromUtf8, TypedAheadComesFirstAndALateReportIsNeverRead) {
    Pipe pipe;
    pipe.write("\x1b[1;");  // the terminal's late answer, cut by the pipe
    StartupAnswer question;  // from a terminal whose own mode did no line editing
    question.question = StartupQuestion(Encoding::Utf8);
    owed_answers::roundAsked(1);
    question.typed = "1 \xE5\xA4";
    const std::shared_ptr<Screen> screen = utf8Screen(-1);
    FdInputBuffer buffer(std::make_unique<TerminalInput>(pipe.fds[0], screen, std::move(question)),
                         screen->speechShared());
    std::istream in(&buffer);
    EXPECT_EQ(in.get(), '1');
    pipe.write("2R\xA7\n\x1b[1;2R");  // the rest of the answer, then what was typed
    pipe.closeWrite();
    std::string rest(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(rest, " " + gbk("大") + "\n\x1b[1;2R");  // a second report is the player's
}

// A terminal taken for GBK until the answer that tells it speaks UTF-8 comes, while the second
// line is read (the speech changes within that read, as a late answer changes it).
class LearningSource : public InputSource {
public:
    explicit LearningSource(Speech& speech) : speech_(speech) {}
    bool read(std::string& out) override {
        ++reads_;
        if (reads_ == 1) out += "\xD5\xC5\n";  // 张 as a GBK terminal sends it
        if (reads_ == 2) {
            speech_.change(kUtf8);
            out += "\xE5\xBC\xA0\n";  // 张 in UTF-8
        }
        return reads_ < 3;
    }

private:
    Speech& speech_;
    int reads_ = 0;
};

TEST(FdInputBuffer, ReadsEachPieceInTheEncodingKnownOnceItIsRead) {
    const auto speech = std::make_shared<Speech>(Decision{Encoding::Gbk, AmbiguousWidth::Wide});
    FdInputBuffer buffer(std::make_unique<LearningSource>(*speech), speech);
    std::istream in(&buffer);
    std::string all(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(all, "\xD5\xC5\n" + gbk("张") + "\n");
}

}  // namespace
