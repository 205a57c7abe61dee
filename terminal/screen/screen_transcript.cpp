/*
 * Keeps what was shown since the last whole clear, game text and typed echo as alternating pieces,
 * so that it can be rendered again or measured. gameWrote and lineTyped both store through keep,
 * which merges and bounds the pieces; render and boardColumns both walk them through forEachLine.
 * Game text is stored as the game wrote it and transcoded at each pass, while echo is put out as
 * it stands.
 */
#include "terminal/screen/screen_transcript.h"

#include <algorithm>

#include "encoding/sequences.h"

namespace {

// Whether the game's text `gb` holds one of the board's strokes (GBK's box-drawing characters).
bool holdsBoardStroke(std::string_view gb) {
    while (!gb.empty()) {
        const int length = gbSequenceLength(gb);
        if (length == 2) {
            const auto lead = static_cast<unsigned char>(gb[0]);
            const auto trail = static_cast<unsigned char>(gb[1]);
            if ((lead == 0xA9 && trail >= 0xA4 && trail <= 0xEF) || (lead == 0xA8 && trail >= 0x54 && trail <= 0x77)) {
                return true;
            }
        }
        // A length of zero or less still drops one byte, so the loop ends on malformed text too.
        gb.remove_prefix(length > 0 ? static_cast<std::size_t>(length) : 1);
    }
    return false;
}

}  // namespace

void ScreenTranscript::gameWrote(std::string_view gb) {
    clears_.feed(
        gb, [&](std::string_view text) { keep(false, text); },
        [&] {
            pieces_.clear();
            size_ = 0;
            whole_ = true;
        });
}

void ScreenTranscript::lineTyped(std::string_view echo) { keep(true, echo); }

void ScreenTranscript::keep(bool typed, std::string_view bytes) {
    if (!whole_ || bytes.empty()) return;
    size_ += bytes.size();
    // Past LIMIT the older pieces go as well, and whole_ stays false, so keep ignores everything
    // until a clear starts afresh.
    if (size_ > LIMIT) {
        pieces_.clear();
        whole_ = false;
        return;
    }
    if (pieces_.empty() || pieces_.back().typed != typed) pieces_.push_back({typed, {}});
    pieces_.back().bytes += bytes;
}

template <typename Line, typename Typed>
void ScreenTranscript::forEachLine(Line line, Typed typed) const {
    for (const Piece& piece : pieces_) {
        if (piece.typed) {
            typed(std::string_view(piece.bytes));
            continue;
        }
        std::string_view rest = piece.bytes;
        while (!rest.empty()) {
            // Each line keeps its '\n'. Without one, npos is capped at size - 1 and the rest is
            // taken whole: "ab\ncd" gives ends 3, then 2.
            const std::size_t end = std::min(rest.find('\n'), rest.size() - 1) + 1;
            const std::string_view text = rest.substr(0, end);
            line(text, holdsBoardStroke(text));
            rest.remove_prefix(end);
        }
    }
}

std::string ScreenTranscript::render(const Speaker& speaker, const std::string* boardInstead) const {
    const std::unique_ptr<Transcoder> toTerminal = speaker();
    std::string out;
    bool boardShown = false;
    forEachLine(
        [&](std::string_view text, bool ofTheBoard) {
            if (!boardInstead || !ofTheBoard) {
                feedThrough(toTerminal.get(), text, out);
            } else if (!boardShown) {
                // The whole replacement goes where the first board line stood; later board lines
                // are dropped, so it appears once.
                feedThrough(toTerminal.get(), *boardInstead, out);
                boardShown = true;
            }
        },
        [&](std::string_view echo) { out += echo; });
    if (toTerminal) toTerminal->finish(out);
    return out;
}

int ScreenTranscript::boardColumns(const Speaker& speaker, TerminalColumns& columns) const {
    const std::unique_ptr<Transcoder> toTerminal = speaker();
    int widest = 0;
    forEachLine(
        [&](std::string_view text, bool ofTheBoard) {
            if (!ofTheBoard) return;
            if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
            std::string shown;
            feedThrough(toTerminal.get(), text, shown);
            widest = std::max(widest, columns.columnAfter(shown, 0));
        },
        [](std::string_view) {});
    return widest;
}
