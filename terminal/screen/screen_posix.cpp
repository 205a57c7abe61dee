#include "terminal/screen/screen_posix.h"

#include <algorithm>
#include <utility>

#include "dialogue/screen.h"
#include "encoding/gb_codec.h"
#include "encoding/line_padding.h"
#include "encoding/sequences.h"
#include "io/fd_io_posix.h"
#include "terminal/hold/terminal_hold_posix.h"

namespace {

// The game's clear, as a terminal gets it: the cursor home and the screen erased, the player's
// scroll-back left alone.
constexpr std::string_view kClear = "\x1b[H\x1b[2J";

// What stands instead of the board in a window too narrow for it, in the game's GBK:
// 棋盘需要 <needed> 列宽，窗口只有 <window> 列：请把窗口拉宽。
std::string tooNarrowFor(int needed, int window) {
    return "\xC6\xE5\xC5\xCC\xD0\xE8\xD2\xAA " + std::to_string(needed) +
           " \xC1\xD0\xBF\xED\xA3\xAC\xB4\xB0\xBF\xDA\xD6\xBB\xD3\xD0 " + std::to_string(window) +
           " \xC1\xD0\xA3\xBA\xC7\xEB\xB0\xD1\xB4\xB0\xBF\xDA\xC0\xAD\xBF\xED\xA1\xA3\n";
}

}  // namespace

// A line of the board: one that holds a box-drawing character (line_padding.h says which).
bool Screen::ofTheBoard(std::string_view gb) {
    while (!gb.empty()) {
        const int length = gbSequenceLength(gb);
        const std::size_t taken = length > 0 ? static_cast<std::size_t>(length) : 1;
        std::string utf8;
        if (taken > 1 && codec_.toUtf8(gb.substr(0, taken), utf8) && isBoxDrawing(firstCodePoint(utf8))) return true;
        gb.remove_prefix(taken);
    }
    return false;
}

Screen::Screen(int fd, std::shared_ptr<Speech> speech, Kind kind) : fd_(fd), speech_(std::move(speech)), kind_(kind) {}

void Screen::render(Transcoder* out, std::string_view gb, const std::string* boardInstead, bool& boardShown,
                    std::string& bytes) {
    while (!gb.empty()) {
        const std::size_t end = std::min(gb.find('\n'), gb.size() - 1) + 1;
        const std::string_view line = gb.substr(0, end);
        gb.remove_prefix(end);
        if (!boardInstead || !ofTheBoard(line)) {
            feedThrough(out, line, bytes);
        } else if (!boardShown) {
            feedThrough(out, *boardInstead, bytes);
            boardShown = true;
        }
    }
}

std::string Screen::renderAll(Transcoder* out, const std::string* boardInstead) {
    std::string bytes;
    bool boardShown = false;
    for (const Piece& piece : text_) {
        if (piece.typed) {
            bytes += piece.bytes;
        } else {
            render(out, piece.bytes, boardInstead, boardShown, bytes);
        }
    }
    return bytes;
}

void Screen::keep(bool typed, std::string_view bytes) {
    if (kind_ != Kind::FullScreen || !whole_ || bytes.empty()) return;
    kept_ += bytes.size();
    if (kept_ > KEPT) {
        text_.clear();
        whole_ = false;
        gameLine_.clear();
        boardNeeded_ = 0;
        return;
    }
    if (text_.empty() || text_.back().typed != typed) text_.push_back({typed, {}});
    text_.back().bytes += bytes;
    if (typed) {
        measure(gameLine_);
        gameLine_.clear();
        return;
    }
    for (std::size_t end; (end = bytes.find('\n')) != std::string_view::npos; bytes.remove_prefix(end + 1)) {
        gameLine_ += bytes.substr(0, end);
        measure(gameLine_);
        gameLine_.clear();
    }
    gameLine_ += bytes;
}

void Screen::measure(std::string_view line) {
    if (line.empty() || !ofTheBoard(line)) return;
    std::string bytes;
    bool ignored = false;
    render(Speech::toTerminal(speech_->decision()).get(), line, nullptr, ignored, bytes);
    boardNeeded_ = std::max(boardNeeded_, speech_->columns().columnAfter(bytes, 0));
}

void Screen::cleared() {
    text_.clear();
    kept_ = 0;
    whole_ = true;
    gameLine_.clear();
    boardNeeded_ = 0;
    line_.clear();
}

void Screen::shown(std::string_view bytes) {
    const std::size_t end = bytes.find_last_of("\r\n");
    if (end == std::string_view::npos) {
        line_ += bytes;
    } else {
        line_ = std::string(bytes.substr(end + 1));
    }
}

void Screen::writeTo(int fd, std::string_view gb) {
    std::string bytes;
    bool boardShown = false;
    const auto text = [&](std::string_view piece) {
        keep(false, piece);
        std::string spoken;
        render(speech_->out(), piece, nullptr, boardShown, spoken);
        shown(spoken);
        bytes += spoken;
    };
    if (kind_ == Kind::NotATerminal) {
        text(gb);
    } else {
        clears_.feed(gb, text, [&] {
            cleared();
            bytes += kClear;
        });
    }
    // The window decides how a screen with a board is drawn: whole where it is wide enough, with
    // the player told how wide it must be where it is not. A screen not all known is not drawn
    // again for it: that would erase all but its current line.
    if (kind_ == Kind::FullScreen && fd == fd_ && whole_) {
        const BoardFit fit = boardFit();
        if (narrowShown_ || fit.tooNarrow()) {
            drawAgain(fit);  // the screen, text just written included, from its clear
            send();
            return;
        }
    }
    // Nothing to write (the stream flushed before a read that needs no wait): what is held waits on.
    if (bytes.empty()) return;
    if (kind_ == Kind::FullScreen && fd != fd_) showAfterTheGame(bytes);
    if (fd == fd_) {
        held_ += bytes;  // what is held and the screen that follows it, in one write
        send();
        return;
    }
    send();
    writeAll(fd, bytes);
}

void Screen::writeWithoutMemory(int fd, std::string_view gb) {
    if (fd < 0) fd = fd_;
    whole_ = false;
    line_.clear();
    writeAll(fd_, held_);
    held_.clear();
    // Every operation here keeps to buffers of its own: a character's UTF-8 fits a string's
    // own room, which takes no memory.
    char bytes[1024];
    std::size_t used = 0;
    const auto out = [&] {
        // Standard error's lines again on the player's screen after the game, as write's.
        if (kind_ == Kind::FullScreen && fd != fd_) showAfterTheGame(std::string_view(bytes, used));
        writeAll(fd, std::string_view(bytes, used));
        used = 0;
    };
    const auto put = [&](std::string_view piece) {
        if (used + piece.size() > sizeof bytes) out();
        piece.copy(bytes + used, piece.size());
        used += piece.size();
    };
    const bool utf8 = speech_->decision().encoding == Encoding::Utf8;
    constexpr std::string_view clear = CLEAR_SCREEN;
    while (!gb.empty()) {
        if (kind_ != Kind::NotATerminal && gb.substr(0, clear.size()) == clear) {
            put(kClear);
            gb.remove_prefix(clear.size());
            continue;
        }
        const int length = gbSequenceLength(gb);
        const std::size_t taken = std::min(length > 0 ? static_cast<std::size_t>(length) : 1, gb.size());
        const std::string_view character = gb.substr(0, taken);
        gb.remove_prefix(taken);
        if (!utf8 || taken == 1) {
            put(character);
            continue;
        }
        std::string converted;
        put(codec_.toUtf8(character, converted) ? std::string_view(converted) : std::string_view("\xEF\xBF\xBD"));
    }
    out();
}

void Screen::finish() {
    std::string bytes;
    clears_.finish([&](std::string_view text) { feedThrough(speech_->out(), text, bytes); });
    if (speech_->out()) speech_->out()->finish(bytes);
    held_ += bytes;
    send();
}

void Screen::echo(std::string_view bytes) { held_ += bytes; }

void Screen::typeInto(OpenLine* line) {
    open_ = line;
    if (open_) held_ += open_->drawAfter(line_, windowWidth(fd_), true);
}

void Screen::lineChanged() {
    if (open_) held_ += open_->drawAfter(line_, windowWidth(fd_), false);
}

void Screen::lineFinished() {
    if (!open_) return;
    held_ += open_->drawAfter(line_, windowWidth(fd_), false);
    const std::string row = open_->finishedRow();
    keep(true, row);
    shown(row);
    open_ = nullptr;
}

void Screen::spokeAs(const Decision& before) {
    if (kind_ != Kind::FullScreen) return;
    // The board measured again, as it is spoken now.
    boardNeeded_ = 0;
    for (const Piece& piece : text_) {
        std::string_view rest = piece.bytes;
        while (!piece.typed && !rest.empty()) {
            const std::size_t end = std::min(rest.find('\n'), rest.size());
            measure(rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
    }
    const bool otherwise = whole_ && renderAll(Speech::toTerminal(before).get(), nullptr) !=
                                         renderAll(Speech::toTerminal(speech_->decision()).get(), nullptr);
    if (otherwise || open_) redraw();
}

void Screen::redraw() { drawAgain(boardFit()); }

Screen::BoardFit Screen::boardFit() {
    BoardFit fit;
    if (kind_ != Kind::FullScreen) return fit;
    fit.window = windowWidth(fd_);
    fit.needed = boardNeeded_;
    return fit;
}

void Screen::drawAgain(const BoardFit& fit) {
    // A blank first, where the cursor stands and all will be erased: text in an encoding that
    // was wrong may have left the terminal in the middle of a character, and the blank ends it
    // there rather than at the first character drawn again.
    held_ += ' ';
    std::string drawn(kClear);
    if (kind_ != Kind::FullScreen || !whole_) {
        drawn += line_;
        narrowShown_ = false;
    } else {
        // From the stream's start again: the screen's text through it leaves it as the writes did.
        speech_->restartOut();
        narrowShown_ = fit.tooNarrow();
        const std::string instead = tooNarrowFor(fit.needed, fit.window);
        drawn += renderAll(speech_->out(), narrowShown_ ? &instead : nullptr);
        line_.clear();
        shown(drawn.substr(kClear.size()));
    }
    held_ += drawn;
    if (open_) held_ += open_->drawAfter(line_, windowWidth(fd_), true);
}

void Screen::send() {
    writeAll(fd_, held_);
    held_.clear();
}
