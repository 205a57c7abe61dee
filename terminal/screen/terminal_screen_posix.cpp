#include "terminal/screen/terminal_screen_posix.h"

#include <utility>

#include "encoding/gb_to_utf8.h"
#include "encoding/padded_gb.h"
#include "encoding/terminal_columns.h"
#include "io/fd_io_posix.h"
#include "terminal/hold/terminal_hold_posix.h"

namespace {

// The game's clear, as a terminal gets it: the cursor home and the screen erased, the player's
// scroll-back left alone.
constexpr std::string_view kClear = "\x1b[H\x1b[2J";

// A UTF-8 terminal is spoken to in UTF-8, padded for its width; a GBK one gets the game's
// bytes, padded where it draws ambiguous characters one column wide.
std::unique_ptr<Transcoder> toTerminal(const Decision& decision) {
    if (decision.encoding == Encoding::Utf8) return std::make_unique<GbToUtf8>(decision.width);
    if (decision.width == AmbiguousWidth::Narrow) return std::make_unique<PaddedGb>();
    return nullptr;
}

// What stands instead of the board in a window too narrow for it, in the game's GBK:
// 棋盘需要 <needed> 列宽，窗口只有 <window> 列：请把窗口拉宽。
std::string tooNarrowFor(int needed, int window) {
    return "\xC6\xE5\xC5\xCC\xD0\xE8\xD2\xAA " + std::to_string(needed) +
           " \xC1\xD0\xBF\xED\xA3\xAC\xB4\xB0\xBF\xDA\xD6\xBB\xD3\xD0 " + std::to_string(window) +
           " \xC1\xD0\xA3\xBA\xC7\xEB\xB0\xD1\xB4\xB0\xBF\xDA\xC0\xAD\xBF\xED\xA1\xA3\n";
}

}  // namespace

TerminalScreen::TerminalScreen(int fd, const Decision& decision)
    : fd_(fd), decision_(decision), toTerminal_(toTerminal(decision)) {}

void TerminalScreen::fullScreen() {
    terminal_ = true;
    transcript_ = std::make_unique<ScreenTranscript>();
}

std::string TerminalScreen::spoken(std::string_view gb) {
    std::string bytes;
    const auto text = [&](std::string_view piece) { feedThrough(toTerminal_.get(), piece, bytes); };
    if (terminal_) {
        clears_.feed(gb, text, [&] { bytes += kClear; });
    } else {
        text(gb);
    }
    return bytes;
}

void TerminalScreen::writeTo(int fd, std::string_view gb) {
    if (transcript_) {
        transcript_->gameWrote(gb);
        // The window decides how a screen with a board is drawn: whole where it is wide enough,
        // with the player told how wide it must be where it is not.
        if (fd == fd_) {
            const BoardFit fit = boardFit();
            if (narrowShown_ || fit.tooNarrow()) {
                spoken(gb);  // kept in step, not shown: the screen is drawn again whole
                drawAgain(fit);
                send();
                return;
            }
        }
    }
    const std::string bytes = spoken(gb);
    line_.wrote(bytes);
    // Nothing to write (the stream flushed before a read that needs no wait): the echo waits on.
    if (bytes.empty()) return;
    if (transcript_ && fd != fd_) showAfterTheGame(bytes);
    if (fd == fd_ && !held_.empty()) {
        held_ += bytes;  // the echo and the screen that follows it, in one write
        send();
        return;
    }
    send();
    writeAll(fd, bytes);
}

void TerminalScreen::finish() {
    clears_.finish([&](std::string_view text) { held_ += text; });
    if (toTerminal_) toTerminal_->finish(held_);
    send();
}

void TerminalScreen::echo(std::string_view bytes) {
    held_ += bytes;
    if (bytes.find('\n') != std::string_view::npos) line_.lineEnded();
}

void TerminalScreen::send() {
    writeAll(fd_, held_);
    held_.clear();
}

void TerminalScreen::lineTyped(std::string_view echo) {
    if (transcript_) transcript_->lineTyped(echo);
    line_.wrote(echo);
}

bool TerminalScreen::speakAs(const Decision& decision) {
    if (decision == decision_) return false;
    const Decision before = std::exchange(decision_, decision);
    toTerminal_ = toTerminal(decision);
    if (!transcript_ || !transcript_->whole()) return false;
    return transcript_->render([&] { return toTerminal(before); }) != transcript_->render(speaker());
}

ScreenTranscript::Speaker TerminalScreen::speaker() const {
    return [this] { return toTerminal(decision_); };
}

TerminalScreen::BoardFit TerminalScreen::boardFit() const {
    BoardFit fit;
    if (!transcript_) return fit;
    fit.window = windowWidth(fd_);
    TerminalColumns columns(decision_.encoding, decision_.width);
    fit.needed = transcript_->boardColumns(speaker(), columns);
    return fit;
}

void TerminalScreen::redraw() { drawAgain(boardFit()); }

void TerminalScreen::drawAgain(const BoardFit& fit) {
    // A blank first, where the cursor stands and all will be erased: text in an encoding that
    // was wrong may have left the terminal in the middle of a character, and the blank ends it
    // there rather than at the first character drawn again.
    held_ += ' ';
    std::string drawn(kClear);
    if (!transcript_ || !transcript_->whole()) {
        drawn += line_.text();
    } else {
        narrowShown_ = fit.tooNarrow();
        const std::string instead = tooNarrowFor(fit.needed, fit.window);
        drawn += transcript_->render(speaker(), narrowShown_ ? &instead : nullptr);
    }
    line_ = ScreenLine();
    line_.wrote(drawn);
    held_ += drawn;
}
