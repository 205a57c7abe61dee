// How far a terminal moves its cursor for text sent to it in its own encoding (UTF-8 or GBK),
// drawing ambiguous characters as `ambiguous` says: an East Asian Wide character two columns,
// an East Asian Ambiguous one one or two, a combining mark, joiner or variation selector none,
// any other one, a tab on to the next stop (every eight columns), a control character none. A
// byte that is no character of the encoding is drawn as its replacement: one column in GBK; in
// UTF-8 U+FFFD, itself ambiguous.
#pragma once

#include <cstddef>
#include <string_view>

#include "encoding/ambiguous_width.h"
#include "encoding/encoding_mode.h"
#include "encoding/gb_codec.h"

class TerminalColumns {
public:
    // `encoding` is Utf8 or Gbk: what a terminal speaks (asserted).
    TerminalColumns(Encoding encoding, AmbiguousWidth ambiguous);

    // Length of the character that starts `bytes` in the encoding: 1..4 when it is well
    // formed, 0 when the first byte starts none, -1 when more bytes are needed to tell.
    int sequenceLength(std::string_view bytes) const;

    // How many bytes the character at the front of `rest` takes, at least one: a byte that
    // starts no character stands alone, and a character cut short by the end of `rest` is
    // what is left.
    std::size_t characterLength(std::string_view rest) const;

    // Whether the game can keep the whole character `character` as typed: GBK has a form for it
    // (the only bytes Score.txt holds), or it is a byte the game reads as "?" and shows so.
    bool keepable(std::string_view character);

    // The column the cursor stands in after `text`, drawn from `column`.
    int columnAfter(std::string_view text, int column);

    Encoding encoding() const { return encoding_; }

    // The terminal turned out to be otherwise; `encoding` is Utf8 or Gbk, as above.
    void measureAs(Encoding encoding, AmbiguousWidth ambiguous);

private:
    // Columns of one whole character (not a tab).
    int columns(std::string_view character);

    Encoding encoding_ = Encoding::Utf8;
    AmbiguousWidth ambiguous_ = AmbiguousWidth::Narrow;
    GbCodec codec_;
};
