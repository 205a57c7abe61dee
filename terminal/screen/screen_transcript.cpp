#include "terminal/screen/screen_transcript.h"

#include "dialogue/screen.h"
#include "encoding/screen_position.h"

void ScreenTranscript::gameWrote(std::string_view gb) {
    clears_.feed(
        gb, [&](std::string_view text) { keep(false, text); },
        [&] {
            pieces_.clear();
            size_ = 0;
            sinceClear_ = true;
            whole_ = true;
        });
}

void ScreenTranscript::lineTyped(std::string_view echo) { keep(true, echo); }

void ScreenTranscript::keep(bool typed, std::string_view bytes) {
    if (!whole_ || bytes.empty()) return;
    size_ += bytes.size();
    if (size_ > LIMIT) {
        pieces_.clear();
        whole_ = false;
        return;
    }
    if (pieces_.empty() || pieces_.back().typed != typed) pieces_.push_back({typed, {}});
    pieces_.back().bytes += bytes;
}

std::string ScreenTranscript::render(Transcoder* toTerminal) const {
    std::string out;
    if (sinceClear_) out += CLEAR_SCREEN;
    for (const Piece& piece : pieces_) {
        if (piece.typed || toTerminal == nullptr) {
            out += piece.bytes;
        } else {
            toTerminal->feed(piece.bytes, out);
        }
    }
    if (toTerminal != nullptr) toTerminal->finish(out);
    return out;
}

int rowsDown(std::string_view shown, int start, int width, TerminalColumns& columns) {
    return positionAfter(shown, ScreenPosition{0, start}, width, columns).row;
}
