#include "terminal/input/terminal_input_posix.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "terminal/answers/owed_answers_posix.h"
#include "terminal/hold/terminal_hold_posix.h"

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
    keys.reprint = extended ? key(VREPRINT) : -1;
    keys.endOfFile = key(VEOF);
    keys.endOfLine = key(VEOL);
    keys.endOfLine2 = extended ? key(VEOL2) : -1;
    keys.literalNext = extended ? key(VLNEXT) : -1;
    keys.echo = (mode.c_lflag & ECHO) != 0;
    keys.echoNewline = (mode.c_lflag & ECHONL) != 0;
    keys.echoControl = (mode.c_lflag & ECHOCTL) != 0;
    keys.bellWhenFull = (mode.c_iflag & IMAXBEL) != 0;
    return keys;
}

}  // namespace

TerminalInput::TerminalInput(int in, std::shared_ptr<Screen> screen, StartupAnswer answer)
    : in_(in), screen_(std::move(screen)), question_(std::move(answer.question)), typed_(std::move(answer.typed)) {
    if (answer.held && (answer.player.c_lflag & ICANON) != 0) {
        editor_ = std::make_unique<LineEditor>(keysOf(answer.player), screen_->speech());
        // A full-screen program, on the screen the question began (terminal_hold_posix.h).
        screen_->becomeFullScreen();
    } else {
        // The player's terminal did no line editing of its own: the bytes are the input, and the
        // answers still owed are taken out of it as they come.
        releaseTerminalMode(false);
    }
}

TerminalInput::~TerminalInput() {
    stopEditing();
    releaseTerminalMode();
}

void TerminalInput::stopEditing() {
    screen_->typeInto(nullptr);
    editor_.reset();
}

bool TerminalInput::read(std::string& out) {
    if (ended_) return false;
    receive(false);  // answers that came meanwhile count before anything is shown
    return editor_ ? readEdited(out) : readAsItComes(out);
}

bool TerminalInput::readAsItComes(std::string& out) {
    while (edited_ == typed_.size() && !hungUp_) receive(true);
    if (edited_ < typed_.size()) {
        out.append(typed_, edited_, std::string::npos);
        typed_.clear();
        edited_ = 0;
        return true;
    }
    ended_ = true;
    return false;
}

bool TerminalInput::readEdited(std::string& out) {
    screen_->typeInto(editor_.get());
    for (;;) {
        while (edited_ < typed_.size()) {
            const LineEditor::Fed fed = editor_->feed(typed_[edited_++]);
            if (fed == LineEditor::Fed::Ended) {
                ended_ = true;
                stopEditing();
                return false;
            }
            if (fed == LineEditor::Fed::Finished) {
                out += editor_->takeLine();
                screen_->lineFinished();
                if (edited_ == typed_.size()) {
                    typed_.clear();
                    edited_ = 0;
                } else if (edited_ > HELD) {
                    typed_.erase(0, edited_);
                    edited_ = 0;
                }
                return true;
            }
        }
        // All that came is edited: drawn once for it, then the wait.
        screen_->lineChanged();
        if (hungUp_) {
            editor_->finish(out);
            ended_ = true;
            stopEditing();
            return false;
        }
        receive(true);
    }
}

void TerminalInput::receive(bool wait) {
    // What is drawn so far is all there is to show before the wait.
    if (wait) screen_->send();
    while (!hungUp_ && (wait || typed_.size() - edited_ < HELD)) {
        // The terminal, and whether the screen was disturbed (a continue, a resize): one that
        // came at any time since the last look ends the wait at once.
        pollfd ready[2] = {{in_, POLLIN, 0}, {screenDisturbance(), POLLIN, 0}};
        const int polled = ::poll(ready, ready[1].fd >= 0 ? 2 : 1, wait ? -1 : 0);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return;
        const bool disturbed = ready[1].revents != 0 && screenDisturbedSinceAsked();
        if (ready[0].revents == 0 && !disturbed) continue;
        // What came, and after a stop what the stop took off the terminal. An error ends the
        // input too.
        const std::vector<CursorPosition> answers = owed_answers::read(in_, typed_, hungUp_);
        if (!answers.empty()) answered(answers);
        // The player's screen stood there, or the window changed: the game's, again, whole.
        if (disturbed && editor_) screen_->redraw();
        if (hungUp_ || wait) return;
    }
}

void TerminalInput::answered(const std::vector<CursorPosition>& answers) {
    std::optional<Question> next;
    for (const CursorPosition& answer : answers) {
        if (std::optional<Question> round = question_.take(answer)) next = std::move(round);
    }
    const Decision before = screen_->speech().decision();
    if (screen_->speech().change(question_.decision())) screen_->spokeAs(before);
    if (next) {
        // The round left, asked where the cursor stands now, after the screen was drawn again
        // in the encoding just learnt: text in the wrong one may have left the terminal in the
        // middle of a character, which would have taken ● into it.
        owed_answers::roundAsked(next->answers);
        screen_->echo(next->text);
    }
}
