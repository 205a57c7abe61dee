/*
 * Reduces a name's bytes to GBK and finds where a cut text can end without splitting a character;
 * both functions take character lengths from gbSequenceLength.
 */
#include "encoding/gbk_only.h"

#include "encoding/character_walk.h"
#include "encoding/gb_codec.h"
#include "encoding/sequences.h"

std::size_t wholeGbCharacters(std::string_view cut) {
    std::size_t whole = 0;
    while (whole < cut.size()) {
        const int length = gbSequenceLength(cut.substr(whole));
        if (length < 0) break;  // its last bytes were cut off
        // Counting a length of 0 as one byte keeps the loop moving. For "ab\xD6" the letters add 1
        // each, \xD6 breaks off, and the result is 2.
        whole += length == 0 ? 1 : static_cast<std::size_t>(length);
    }
    return whole;
}

std::string gbkOnly(std::string_view bytes) {
    GbCodec codec;
    std::string kept;
    kept.reserve(bytes.size());
    walkCharacters(
        bytes, true, gbSequenceLength,
        [&](std::string_view character) {
            std::string utf8;
            std::string back;
            // Two bytes that read back as themselves through Unicode are a character GBK has.
            if (character.size() == 1 ||
                (character.size() == 2 && codec.toUtf8(character, utf8) && codec.toGb(utf8, back) && back == character)) {
                kept += character;
            } else {
                kept += '?';
            }
            return true;
        },
        [&](char) { kept += '?'; });
    return kept;
}
