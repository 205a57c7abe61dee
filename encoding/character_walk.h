// The loop both transcoders share: split bytes into characters and hand each one on.
#pragma once

#include <cstddef>
#include <string_view>

// Walks `bytes` one character at a time. `lengthOf(rest)` gives the length of the character at
// the front of `rest`: 1..4, 0 when its first byte starts none, -1 when more bytes are needed to
// tell. Each character goes to `convert(character)`, which returns false when it cannot take it;
// a first byte that starts no character, or none that `convert` takes, goes to `replace(byte)`
// and the walk goes on at the next byte. An incomplete last character is left alone unless `atEnd`.
// Returns the number of bytes used.
template <typename LengthOf, typename Convert, typename Replace>
std::size_t walkCharacters(std::string_view bytes, bool atEnd, LengthOf lengthOf, Convert convert,
                           Replace replace) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::string_view rest = bytes.substr(pos);
        const int length = lengthOf(rest);
        if (length < 0 && !atEnd) break;
        if (length > 0 && convert(rest.substr(0, static_cast<std::size_t>(length)))) {
            pos += static_cast<std::size_t>(length);
            continue;
        }
        replace(rest[0]);
        pos += 1;
    }
    return pos;
}
