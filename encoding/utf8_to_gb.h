// What a UTF-8 terminal types, re-encoded as the game's GBK, the same bytes on every system;
// ASCII passes unchanged, a byte that starts no valid UTF-8 sequence becomes "?", and so does a
// whole character GBK has no form for (so Score.txt holds GBK alone).
// Incremental: a character split between two reads is still one character.
#pragma once

#include <string>
#include <string_view>

#include "encoding/gb_codec.h"
#include "encoding/transcoder.h"

class Utf8ToGb : public Transcoder {
public:
    Utf8ToGb();

    // Appends the GBK of every complete character in `pending + bytes` to `out`; an
    // incomplete but so far valid last character stays pending.
    void feed(std::string_view bytes, std::string& out) override;

    // The input has ended: a pending incomplete character is invalid.
    void finish(std::string& out) override;

private:
    void decode(bool atEnd, std::string& out);

    std::string pending_;
    GbCodec codec_;
};
