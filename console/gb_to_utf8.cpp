#include "console/gb_to_utf8.h"

#include "console/character_walk.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kStroke = "\xE2\x94\x80";       // U+2500 ─

bool inRange(unsigned char b, unsigned char lo, unsigned char hi) { return b >= lo && b <= hi; }

// Length of the GB18030 sequence that starts `bytes`: 1..4 when it is well formed, 0 when the
// first byte starts no valid sequence, -1 when more bytes are needed to tell.
int sequenceLength(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (at(0) < 0x80) return 1;
    if (!inRange(at(0), 0x81, 0xFE)) return 0;
    if (bytes.size() < 2) return -1;
    if (inRange(at(1), 0x40, 0x7E) || inRange(at(1), 0x80, 0xFE)) return 2;
    if (!inRange(at(1), 0x30, 0x39)) return 0;
    if (bytes.size() < 3) return -1;
    if (!inRange(at(2), 0x81, 0xFE)) return 0;
    if (bytes.size() < 4) return -1;
    return inRange(at(3), 0x30, 0x39) ? 4 : 0;
}

char32_t firstCodePoint(std::string_view utf8) {
    const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
    if (b(0) < 0x80) return b(0);
    if (b(0) < 0xE0) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    if (b(0) < 0xF0) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
}

// The box-drawing strokes that a border continues from to the right.
bool continuesToTheRight(char32_t c) {
    return c == 0x2500 || c == 0x250C || c == 0x252C || c == 0x251C || c == 0x253C ||
           c == 0x2514 || c == 0x2534;
}

}  // namespace

GbToUtf8::GbToUtf8(AmbiguousWidth ambiguous) : ambiguous_(ambiguous) {}

void GbToUtf8::feed(std::string_view bytes, std::string& out) {
    pending_.append(bytes);
    decode(false, out);
}

void GbToUtf8::finish(std::string& out) { decode(true, out); }

void GbToUtf8::decode(bool atEnd, std::string& out) {
    const std::size_t used = walkCharacters(
        pending_, atEnd, sequenceLength,
        [&](std::string_view gb) { return emitCharacter(gb, out); },
        [&] {
            out += kReplacement;
            out += ' ';
        });
    pending_.erase(0, used);
}

bool GbToUtf8::emitCharacter(std::string_view gb, std::string& out) {
    if (gb.size() == 1) {  // ASCII passes unchanged
        out += gb;
        return true;
    }
    std::string utf8;
    if (!codec_.toUtf8(gb, utf8)) return false;
    const char32_t codePoint = firstCodePoint(utf8);
    // The game never writes a C1 control, but a name from Score.txt can hold one as a
    // four-byte GB18030 sequence; a UTF-8 terminal would obey it (CSI, OSC and the like).
    if (codePoint >= 0x80 && codePoint <= 0x9F) {
        out += '?';
        return true;
    }
    out += utf8;
    if (ambiguous_ == AmbiguousWidth::Narrow && !codec_.isWide(codePoint)) {
        out += continuesToTheRight(codePoint) ? kStroke : std::string_view(" ");
    }
    return true;
}
