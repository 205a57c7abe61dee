#include "console/utf8_to_gb.h"

#include "console/character_walk.h"

namespace {

bool inRange(unsigned char b, unsigned char lo, unsigned char hi) { return b >= lo && b <= hi; }

// Length of the well-formed UTF-8 sequence that starts `bytes` (1..4), 0 when the first byte
// starts none, -1 when it is a valid beginning that needs more bytes.
int sequenceLength(std::string_view bytes) {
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

}  // namespace

Utf8ToGb::Utf8ToGb() = default;

void Utf8ToGb::feed(std::string_view bytes, std::string& out) {
    pending_.append(bytes);
    decode(false, out);
}

void Utf8ToGb::finish(std::string& out) { decode(true, out); }

void Utf8ToGb::decode(bool atEnd, std::string& out) {
    const std::size_t used = walkCharacters(
        pending_, atEnd, sequenceLength,
        [&](std::string_view utf8) {
            if (utf8.size() == 1) {  // ASCII passes unchanged
                out += utf8;
                return true;
            }
            // A whole character the game's encoding cannot hold reads as one "?".
            if (!codec_.toGb(utf8, out)) out += '?';
            return true;
        },
        [&] { out += '?'; });
    pending_.erase(0, used);
}
