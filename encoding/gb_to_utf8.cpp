#include "encoding/gb_to_utf8.h"

#include "encoding/character_walk.h"
#include "encoding/controls.h"
#include "encoding/sequences.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kStroke = "\xE2\x94\x80";       // U+2500 ─

}  // namespace

GbToUtf8::GbToUtf8(AmbiguousWidth ambiguous) : ambiguous_(ambiguous) {}

void GbToUtf8::feed(std::string_view bytes, std::string& out) {
    pending_.append(bytes);
    decode(false, out);
    padding_.flush(out);  // handed on: nothing after it on its line is known yet
}

void GbToUtf8::finish(std::string& out) {
    decode(true, out);
    padding_.flush(out);
}

void GbToUtf8::decode(bool atEnd, std::string& out) {
    const std::size_t used = walkCharacters(
        pending_, atEnd, gbSequenceLength,
        [&](std::string_view gb) { return emitCharacter(gb, out); },
        [&](char) { padding_.add(kReplacement, narrow() ? " " : "", false, out); });
    pending_.erase(0, used);
}

bool GbToUtf8::emitCharacter(std::string_view gb, std::string& out) {
    if (gb.size() == 1) {  // ASCII passes unchanged
        padding_.add(gb, {}, false, out);
        return true;
    }
    std::string utf8;
    if (!codec_.toUtf8(gb, utf8)) return false;
    const char32_t codePoint = firstCodePoint(utf8);
    // The game never writes a C1 control, but a name from Score.txt can hold one as a
    // four-byte GB18030 sequence; a UTF-8 terminal would obey it (CSI, OSC and the like).
    if (isC1Control(codePoint)) {
        padding_.add("?", {}, false, out);
        return true;
    }
    const std::string_view padding = narrow() ? paddingAfter(codePoint, codec_.isWide(codePoint), kStroke) : "";
    padding_.add(utf8, padding, isBoxDrawing(codePoint), out);
    return true;
}
