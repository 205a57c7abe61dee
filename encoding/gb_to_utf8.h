// The game's GB18030/GBK output as UTF-8. For a terminal that draws box-drawing characters and
// most symbols one column wide (AmbiguousWidth::Narrow), a non-ASCII character that is not East
// Asian Wide or Fullwidth gets one more column after it where a box-drawing character follows on
// its line (line_padding.h), a "─" after the strokes that continue a border to the right and a
// blank after anything else, so each square of the board keeps its two columns; for one that
// draws them two columns wide nothing is padded. (Every character of the game's own texts
// outside ASCII is Wide or Ambiguous, so "not Wide" stands for "Ambiguous".)
// A C1 control character (U+0080..U+009F) is written as "?", so no text can drive the
// terminal with one. Incremental: a character split between two feeds is held until it is
// complete.
#pragma once

#include <string>
#include <string_view>

#include "encoding/ambiguous_width.h"
#include "encoding/gb_codec.h"
#include "encoding/line_padding.h"
#include "encoding/transcoder.h"

class GbToUtf8 : public Transcoder {
public:
    explicit GbToUtf8(AmbiguousWidth ambiguous);

    // Appends the UTF-8 of every complete character in `pending + bytes` to `out`; an incomplete
    // last character stays pending. A byte that starts no valid sequence becomes U+FFFD (padded
    // as an ambiguous character is), and decoding goes on at the next byte.
    void feed(std::string_view bytes, std::string& out) override;

    // The input has ended: whatever is pending is decoded as it stands.
    void finish(std::string& out) override;

private:
    void decode(bool atEnd, std::string& out);
    // Appends one whole character with its padding; false when it has no Unicode form.
    bool emitCharacter(std::string_view gb, std::string& out);
    bool narrow() const { return ambiguous_ == AmbiguousWidth::Narrow; }

    AmbiguousWidth ambiguous_;
    LinePadding padding_;
    std::string pending_;
    GbCodec codec_;
};
