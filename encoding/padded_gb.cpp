/*
 * Splits the bytes into GB characters and decides the padding of each from its Unicode code point.
 * The UTF-8 is used only for that decision; the bytes held for output are the original ones.
 */
#include "encoding/padded_gb.h"

#include "encoding/character_walk.h"
#include "encoding/sequences.h"

namespace {

constexpr std::string_view kStroke = "\xA9\xA4";  // ─

}  // namespace

void PaddedGb::feed(std::string_view bytes, std::string& out) {
    pending_.append(bytes);
    walk(false, out);
    padding_.flush(out);  // handed on: nothing after it on its line is known yet
}

void PaddedGb::finish(std::string& out) {
    walk(true, out);
    padding_.flush(out);
}

void PaddedGb::walk(bool atEnd, std::string& out) {
    const std::size_t used = walkCharacters(
        pending_, atEnd, gbSequenceLength,
        [&](std::string_view gb) {
            std::string utf8;
            // ASCII, and a character the codec cannot convert, fall through and are held without
            // padding.
            if (gb.size() > 1 && codec_.toUtf8(gb, utf8)) {
                const char32_t codePoint = firstCodePoint(utf8);
                const std::string_view padding = paddingAfter(codePoint, codec_.isWide(codePoint), kStroke);
                padding_.add(gb, padding, isBoxDrawing(codePoint), out);
                return true;
            }
            padding_.add(gb, {}, false, out);
            return true;
        },
        [&](char byte) { padding_.add(std::string_view(&byte, 1), {}, false, out); });
    // What is left is an incomplete character, which the next feed completes.
    pending_.erase(0, used);
}
