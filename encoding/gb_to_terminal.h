// The game's GB18030/GBK output as a terminal gets it: in UTF-8 (GbToUtf8), or in GBK itself
// (PaddedGb). For a terminal that draws box-drawing characters and most symbols one column wide
// (AmbiguousWidth::Narrow), a non-ASCII character that is not East Asian Wide or Fullwidth gets
// one more column after it where a box-drawing character follows on its line (line_padding.h),
// a "─" after the strokes that continue a border to the right and a blank after anything else,
// so each square of the board keeps its two columns; for one that draws them two columns wide
// nothing is padded. (Every character of the game's own texts outside ASCII is Wide or
// Ambiguous, so "not Wide" stands for "Ambiguous".) Incremental: a character split between two
// feeds is held until it is complete.
//
// In UTF-8, a byte that starts no valid sequence, or a character with no Unicode form, becomes
// U+FFFD (padded as an ambiguous character is), and a C1 control character (U+0080..U+009F,
// which a name from Score.txt can hold as a four-byte GB18030 form) is written as "?", so no text
// can drive the terminal with one. In GBK every byte passes as it is.
#pragma once

#include <string>
#include <string_view>

#include "encoding/ambiguous_width.h"
#include "encoding/encoding_mode.h"
#include "encoding/gb_codec.h"
#include "encoding/line_padding.h"
#include "encoding/transcoder.h"

class GbToTerminal : public Transcoder {
public:
    // `terminal` is Utf8 or Gbk: what the terminal decodes.
    GbToTerminal(Encoding terminal, AmbiguousWidth ambiguous);

    // Appends every complete character in `pending + bytes`, as the terminal gets it, to `out`;
    // an incomplete last character stays pending.
    void feed(std::string_view bytes, std::string& out) override;

    // The input has ended: whatever is pending is written as it stands.
    void finish(std::string& out) override;

private:
    void walk(bool atEnd, std::string& out);
    // Appends one whole character with its padding; false when it is to be replaced byte by byte.
    bool emit(std::string_view gb, std::string& out);
    bool narrow() const { return ambiguous_ == AmbiguousWidth::Narrow; }
    bool utf8() const { return terminal_ == Encoding::Utf8; }

    Encoding terminal_;
    AmbiguousWidth ambiguous_;
    LinePadding padding_;
    std::string pending_;
    GbCodec codec_;
};

// For a UTF-8 terminal.
class GbToUtf8 : public GbToTerminal {
public:
    explicit GbToUtf8(AmbiguousWidth ambiguous) : GbToTerminal(Encoding::Utf8, ambiguous) {}
};

// For a GBK terminal that draws ambiguous characters one column wide.
class PaddedGb : public GbToTerminal {
public:
    PaddedGb() : GbToTerminal(Encoding::Gbk, AmbiguousWidth::Narrow) {}
};
