#include "terminal/input/terminal_input_posix.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

#include "terminal/io/fd_io_posix.h"
#include "terminal/question/terminal_mode_posix.h"

namespace {

// The editing keys and echo of the player's terminal mode.
EditingKeys keysOf(const termios& mode) {
    const auto key = [&](int index) {
        const cc_t c = mode.c_cc[index];
        return c == _POSIX_VDISABLE ? -1 : static_cast<int>(c);
    };
    const bool extended = (mode.c_lflag & IEXTEN) != 0;
    EditingKeys keys;
    keys.erase = key(VERASE);
    keys.wordErase = extended ? key(VWERASE) : -1;
    keys.kill = key(VKILL);
    keys.endOfFile = key(VEOF);
    keys.endOfLine = key(VEOL);
    keys.endOfLine2 = extended ? key(VEOL2) : -1;
    keys.literalNext = extended ? key(VLNEXT) : -1;
    keys.echo = (mode.c_lflag & ECHO) != 0;
    keys.echoControl = (mode.c_lflag & ECHOCTL) != 0;
    keys.visualErase = (mode.c_lflag & ECHOE) != 0;
    return keys;
}

}  // namespace

TerminalInput::TerminalInput(int in) : in_(in) {}

TerminalInput::TerminalInput(int in, int out, StartupAnswer answer, std::shared_ptr<ScreenLine> screen)
    : in_(in), out_(out), screen_(std::move(screen)), reports_(std::move(answer.reports)) {
    if (!answer.held || (answer.player.c_lflag & ICANON) == 0) {
        // The player's terminal did no line editing of its own: the bytes are the input.
        finished_ = std::move(answer.typed);
        releaseTerminalMode();
        return;
    }
    editor_ = std::make_unique<LineEditor>(keysOf(answer.player), answer.decision.encoding,
                                           answer.decision.width);
    // Whole lines typed during the question are kept one by one, each to be shown where it is
    // read; but for a line the terminal showed whole itself, typed before the question.
    std::string line;
    std::string history;  // the echo of their editing: each is shown as it stands instead
    for (std::size_t i = 0; i < answer.typed.size() && !ended_; ++i) {
        ended_ = !editor_->feed(std::string_view(answer.typed).substr(i, 1), line, history);
        if (!line.empty()) {
            std::string echo = i < answer.echoed ? std::string() : editor_->echoOf(line);
            typedLines_.push_back({std::move(line), std::move(echo)});
            line.clear();
        }
    }
    // Bytes typed since the question's last read are edited here too, so that none of them is
    // handed over unfinished when the terminal takes its line editing back.
    if (ended_ || (!editor_->editing() && bytesWaiting(in_) == 0)) {
        stopEditing();
    } else {
        showLine_ = editor_->editing();
    }
}

TerminalInput::~TerminalInput() { stopEditing(); }

void TerminalInput::stopEditing() {
    editor_.reset();
    releaseTerminalMode();
}

bool TerminalInput::read(std::string& out) {
    if (!typedLines_.empty()) {
        writeEcho(typedLines_.front().echo);
        out += typedLines_.front().text;
        typedLines_.pop_front();
        return true;
    }
    if (finished_.empty() && !ended_ && editor_) editLine();
    if (!finished_.empty()) {
        out += finished_;
        finished_.clear();
        return true;
    }
    if (ended_) return false;
    char raw[4096];
    const std::size_t n = readSome(in_, raw, sizeof raw);
    if (n == 0) {
        reports_.finish(out);
        ended_ = true;
        return false;
    }
    reports_.feed(std::string_view(raw, n), out);
    return true;
}

void TerminalInput::writeEcho(std::string_view echo) {
    writeAll(out_, echo);
    if (screen_ && echo.find('\n') != std::string_view::npos) screen_->lineEnded();
}

void TerminalInput::showLine() {
    const std::string& prompt = screen_ ? screen_->text() : std::string();
    editor_->startAt(editor_->columnsOf(prompt));
    writeAll(out_, editor_->shown());
}

void TerminalInput::showLineAgain() {
    // As a shell does: back to the start of the line, the prompt, the line as it stands, and
    // nothing after it.
    std::string redraw = "\r";
    if (screen_) redraw += screen_->text();
    redraw += editor_->shown();
    redraw += "\x1b[K";
    writeAll(out_, redraw);
}

void TerminalInput::editLine() {
    if (showLine_) {
        showLine();
        continuedSinceAsked();  // a stop before now left nothing of the line to show again
        showLine_ = false;
    }
    while (finished_.empty() && editor_) {
        char raw[256];
        const ssize_t got = ::read(in_, raw, sizeof raw);
        if (got < 0 && errno == EINTR) {
            // A stop took the line off the terminal's screen, as far as the player can tell.
            if (continuedSinceAsked()) showLineAgain();
            continue;
        }
        const std::size_t n = got > 0 ? static_cast<std::size_t>(got) : 0;  // an error ends it too
        std::string typed;
        if (n == 0) {
            reports_.finish(typed);
        } else {
            reports_.feed(std::string_view(raw, n), typed);
        }
        std::string echo;
        ended_ = !editor_->feed(typed, finished_, echo);
        writeEcho(echo);
        if (n == 0 && !ended_) {
            editor_->finish(finished_);
            ended_ = true;
        }
        // Once no line is open, the terminal edits again; bytes already on their way are
        // read first, so none of them is handed over unfinished.
        if (ended_ || (!editor_->editing() && bytesWaiting(in_) == 0)) stopEditing();
    }
}
