/*
 * Turns the game's GB bytes into what the terminal decodes, UTF-8 or GBK. feed and finish both go
 * through walk, which cuts pending_ into characters; emit looks up each one's code point and hands
 * it with its padding to padding_. That holds it until a stroke, a line end or a flush decides
 * whether the padding is written. Only pending_ carries bytes from one feed to the next.
 */
#include "encoding/gb_to_terminal.h"

#include <cassert>

#include "encoding/character_walk.h"
#include "encoding/controls.h"
#include "encoding/sequences.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
// ─, as each terminal gets it.
constexpr std::string_view kStrokeUtf8 = "\xE2\x94\x80";
constexpr std::string_view kStrokeGbk = "\xA9\xA4";

}  // namespace

GbToTerminal::GbToTerminal(Encoding terminal, AmbiguousWidth ambiguous) : terminal_(terminal), ambiguous_(ambiguous) {
    // Unnamed has to be settled before this: utf8() would be false for it, so it would act as Gbk.
    assert(terminal == Encoding::Utf8 || terminal == Encoding::Gbk);
}

void GbToTerminal::feed(std::string_view bytes, std::string& out) {
    pending_.append(bytes);
    walk(false, out);
    padding_.flush(out);  // handed on: nothing after it on its line is known yet
}

void GbToTerminal::finish(std::string& out) {
    walk(true, out);
    padding_.flush(out);
}

void GbToTerminal::walk(bool atEnd, std::string& out) {
    const std::size_t used = walkCharacters(
        pending_, atEnd, gbSequenceLength, [&](std::string_view gb) { return emit(gb, out); },
        [&](char byte) {
            if (utf8()) {
                padding_.add(kReplacement, narrow() ? " " : "", false, out);
            } else {
                padding_.add(std::string_view(&byte, 1), {}, false, out);
            }
        });
    // Only the walked bytes go; a lead byte such as \xA1 stays in front, where the next feed
    // completes it.
    pending_.erase(0, used);
}

bool GbToTerminal::emit(std::string_view gb, std::string& out) {
    if (gb.size() == 1) {  // ASCII passes unchanged
        padding_.add(gb, {}, false, out);
        return true;
    }
    // Decoded for a GBK terminal too, since the code point decides the padding even where the GB
    // bytes themselves are written.
    std::string utf8;
    if (!codec_.toUtf8(gb, utf8)) {
        if (this->utf8()) return false;
        padding_.add(gb, {}, false, out);
        return true;
    }
    const char32_t codePoint = firstCodePoint(utf8);
    if (this->utf8() && isC1Control(codePoint)) {
        padding_.add("?", {}, false, out);
        return true;
    }
    const std::string_view stroke = this->utf8() ? kStrokeUtf8 : kStrokeGbk;
    const std::string_view padding = narrow() ? paddingAfter(codePoint, codec_.isWide(codePoint), stroke) : "";
    padding_.add(this->utf8() ? std::string_view(utf8) : gb, padding, isBoxDrawing(codePoint), out);
    return true;
}
