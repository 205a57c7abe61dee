// What the encodings know of single characters: where a GB18030 or a UTF-8 character
// ends, the code point of a UTF-8 one, and what pads one to two columns.
#pragma once

#include <string_view>

namespace sequences {

inline bool inRange(unsigned char b, unsigned char lo, unsigned char hi) { return b >= lo && b <= hi; }

}  // namespace sequences

// Length of the GB18030 sequence that starts `bytes`: 1..4 when it is well formed, 0 when the
// first byte starts no valid sequence, -1 when more bytes are needed to tell.
inline int gbSequenceLength(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    using sequences::inRange;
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

// Length of the well-formed UTF-8 sequence that starts `bytes` (1..4), 0 when the first byte
// starts none, -1 when it is a valid beginning that needs more bytes.
inline int utf8SequenceLength(std::string_view bytes) {
    using sequences::inRange;
    const unsigned char lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return 1;
    int length = 0;
    unsigned char secondLo = 0x80;
    unsigned char secondHi = 0xBF;
    if (inRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (inRange(lead, 0xE0, 0xEF)) {
        length = 3;
        if (lead == 0xE0) secondLo = 0xA0;  // no overlong forms
        if (lead == 0xED) secondHi = 0x9F;  // no surrogates
    } else if (inRange(lead, 0xF0, 0xF4)) {
        length = 4;
        if (lead == 0xF0) secondLo = 0x90;
        if (lead == 0xF4) secondHi = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= bytes.size()) return -1;
        const unsigned char b = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        const bool ok = i == 1 ? inRange(b, secondLo, secondHi) : inRange(b, 0x80, 0xBF);
        if (!ok) return 0;
    }
    return length;
}

// The code point of the well-formed UTF-8 character at the front of `utf8`.
inline char32_t firstCodePoint(std::string_view utf8) {
    const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
    if (b(0) < 0x80) return b(0);
    if (b(0) < 0xE0) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    if (b(0) < 0xF0) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
}

// The box-drawing strokes that a border continues from to the right: padded with "─", not a
// blank, where a terminal draws them one column wide.
inline bool continuesToTheRight(char32_t c) {
    return c == 0x2500 || c == 0x250C || c == 0x252C || c == 0x251C || c == 0x253C ||
           c == 0x2514 || c == 0x2534;
}

// What goes after a non-ASCII character for a terminal that draws ambiguous characters one
// column wide, so that it takes two: nothing after a `wide` one, `stroke` (─ in the output's
// encoding) after a stroke that continues a border to the right, a blank after anything else.
inline std::string_view paddingAfter(char32_t codePoint, bool wide, std::string_view stroke) {
    if (wide) return {};
    return continuesToTheRight(codePoint) ? stroke : std::string_view(" ");
}
