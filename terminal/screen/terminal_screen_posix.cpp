#include "terminal/screen/terminal_screen_posix.h"

#include <utility>

#include "encoding/gb_to_utf8.h"
#include "encoding/padded_gb.h"
#include "encoding/terminal_columns.h"
#include "io/fd_io_posix.h"

namespace {

// A UTF-8 terminal is spoken to in UTF-8, padded for its width; a GBK one gets the game's
// bytes, padded where it draws ambiguous characters one column wide.
std::unique_ptr<Transcoder> toTerminal(const Decision& decision) {
    if (decision.encoding == Encoding::Utf8) return std::make_unique<GbToUtf8>(decision.width);
    if (decision.width == AmbiguousWidth::Narrow) return std::make_unique<PaddedGb>();
    return nullptr;
}

}  // namespace

TerminalScreen::TerminalScreen(int fd, const Decision& decision)
    : fd_(fd), decision_(decision), toTerminal_(toTerminal(decision)) {}

void TerminalScreen::writeTo(int fd, std::string_view gb) {
    if (transcript_) transcript_->gameWrote(gb);
    std::string_view bytes = gb;
    if (toTerminal_) {
        converted_.clear();
        toTerminal_->feed(gb, converted_);
        bytes = converted_;
    }
    line_.wrote(bytes);
    // Nothing to write (the stream flushed before a read that needs no wait): the echo waits on.
    if (bytes.empty()) return;
    if (fd == fd_ && !held_.empty()) {
        held_ += bytes;  // the echo and the screen that follows it, in one write
        send();
        return;
    }
    send();
    writeAll(fd, bytes);
}

void TerminalScreen::finish() {
    if (toTerminal_) toTerminal_->finish(held_);
    send();
}

void TerminalScreen::echo(std::string_view bytes) {
    held_ += bytes;
    if (bytes.find('\n') != std::string_view::npos) line_.lineEnded();
}

void TerminalScreen::promptAgain(std::string_view before, std::string_view after) {
    const std::string prompt = line_.text();
    held_ += before;
    held_ += prompt;
    held_ += after;
    line_ = ScreenLine();
    line_.wrote(prompt);
}

void TerminalScreen::send() {
    writeAll(fd_, held_);
    held_.clear();
}

void TerminalScreen::lineTyped(std::string_view echo) {
    if (transcript_) transcript_->lineTyped(echo);
    line_.wrote(echo);
}

void TerminalScreen::keepTranscript() { transcript_ = std::make_unique<ScreenTranscript>(); }

bool TerminalScreen::speakAs(const Decision& decision, std::string_view shownLine, std::string_view openLine) {
    if (decision == decision_) return false;
    const Decision before = std::exchange(decision_, decision);
    toTerminal_ = toTerminal(decision);
    if (!transcript_ || !transcript_->whole()) return false;
    const std::string was = transcript_->render(toTerminal(before).get());
    const std::string is = transcript_->render(toTerminal(decision).get());
    if (was == is) return false;
    // A blank first, where the cursor stands and all will be erased: text in the encoding that
    // was wrong may have left the terminal in the middle of a character, and the blank ends it
    // there rather than at the first character drawn again.
    std::string redraw = " ";
    if (!transcript_->sinceClear()) {
        // Back to where the game began: up the rows it has written since, as this terminal
        // drew them, and across to its column; and away with everything from there.
        if (!startColumn_) return false;
        TerminalColumns columns(decision.encoding, decision.width);
        const int rows = rowsDown(was + std::string(shownLine) + " ", *startColumn_ - 1, windowWidth(fd_), columns);
        redraw += '\r';
        if (rows > 0) redraw += "\x1b[" + std::to_string(rows) + "A";
        if (*startColumn_ > 1) redraw += "\x1b[" + std::to_string(*startColumn_ - 1) + "C";
        redraw += "\x1b[J";
    }
    redraw += is;
    line_ = ScreenLine();
    line_.wrote(redraw.substr(1));
    redraw += openLine;
    held_ += redraw;
    send();
    return true;
}
