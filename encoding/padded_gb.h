// The game's GBK output for a GBK terminal that draws ambiguous characters one column wide: a
// multi-byte character that is not East Asian Wide gets one more column after it where a
// box-drawing character follows on its line (line_padding.h), "─" (GBK A9 A4) after the strokes
// that continue a border to the right and a blank after anything else, as the UTF-8 layer pads;
// every byte passes unchanged. Incremental: a character split between two feeds is held until
// it is complete.
#pragma once

#include <string>
#include <string_view>

#include "encoding/gb_codec.h"
#include "encoding/line_padding.h"
#include "encoding/transcoder.h"

class PaddedGb : public Transcoder {
public:
    // Appends every complete character in `pending + bytes`, padded, to `out`.
    void feed(std::string_view bytes, std::string& out) override;

    // The output has ended: whatever is pending goes out as it stands.
    void finish(std::string& out) override;

private:
    void walk(bool atEnd, std::string& out);

    std::string pending_;
    GbCodec codec_;
    LinePadding padding_;
};
