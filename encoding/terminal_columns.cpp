/*
 * Measures text by cutting it into characters of the terminal's encoding and adding up the columns
 * each one takes. Every cut rests on sequenceLength: columnAfter steps by characterLength and
 * hands each piece but a tab to columns. There a GBK character is first turned into UTF-8 by
 * codec_, so both encodings are judged by the same code point tests.
 */
#include "encoding/terminal_columns.h"

#include <cassert>
#include <string>

#include "encoding/controls.h"
#include "encoding/east_asian_ambiguous.h"
#include "encoding/sequences.h"
#include "encoding/zero_width.h"

TerminalColumns::TerminalColumns(Encoding encoding, AmbiguousWidth ambiguous) { measureAs(encoding, ambiguous); }

void TerminalColumns::measureAs(Encoding encoding, AmbiguousWidth ambiguous) {
    // Unnamed is the locale's, never a terminal's: the start-up question decides it first.
    assert(encoding == Encoding::Utf8 || encoding == Encoding::Gbk);
    encoding_ = encoding;
    ambiguous_ = ambiguous;
}

int TerminalColumns::sequenceLength(std::string_view bytes) const {
    return encoding_ == Encoding::Utf8 ? utf8SequenceLength(bytes) : gbSequenceLength(bytes);
}

std::size_t TerminalColumns::characterLength(std::string_view rest) const {
    const int length = sequenceLength(rest);
    // 0 steps over one bad byte and -1 takes the whole rest, so non-empty text shrinks on each
    // pass and columnAfter's loop ends.
    return length > 0 ? static_cast<std::size_t>(length) : length == 0 ? 1 : rest.size();
}

bool TerminalColumns::keepable(std::string_view character) {
    if (character.size() == 1 || sequenceLength(character) != static_cast<int>(character.size())) return true;
    if (encoding_ == Encoding::Gbk) return character.size() == 2;  // no GB18030 four-byte form
    if (isC1Control(firstCodePoint(character))) return true;       // read, and shown, as "?"
    std::string gb;
    return codec_.toGb(character, gb);
}

int TerminalColumns::columnAfter(std::string_view text, int column) {
    while (!text.empty()) {
        const std::size_t length = characterLength(text);
        const std::string_view character = text.substr(0, length);
        // A tab depends on where it starts: from column 3 it goes to 8, from 8 on to 16.
        column = character == "\t" ? (column / 8 + 1) * 8 : column + columns(character);
        text.remove_prefix(length);
    }
    return column;
}

int TerminalColumns::columns(std::string_view character) {
    const unsigned char first = static_cast<unsigned char>(character[0]);
    const bool ambiguousWide = ambiguous_ == AmbiguousWidth::Wide;
    const bool whole = sequenceLength(character) == static_cast<int>(character.size());
    if (character.size() == 1 && first < 0x80) return isControlByte(first) ? 0 : 1;
    char32_t codePoint = 0;
    if (encoding_ == Encoding::Utf8) {
        // A lone byte from 0x80 up or a cut-off tail such as E5 BC lands here and counts as one
        // replacement character.
        if (!whole) return ambiguousWide ? 2 : 1;  // U+FFFD
        codePoint = firstCodePoint(character);
        if (isC1Control(codePoint)) return 0;
    } else {
        // Has to precede the next test, which gives two columns to whatever is not whole.
        if (character.size() == 1) return 1;
        std::string utf8;
        if (!whole || !codec_.toUtf8(character, utf8)) return 2;  // a code it lacks, as two columns
        codePoint = firstCodePoint(utf8);
    }
    // Comes before the width tests because Unicode lists marks such as U+0300 as ambiguous, which
    // would make them two columns on a wide terminal.
    if (isZeroWidth(codePoint)) return 0;
    if (codec_.isWide(codePoint)) return 2;
    // Only what Unicode leaves to the terminal takes its measured width: ä, ö, ñ are one column
    // in every terminal.
    return ambiguousWide && isEastAsianAmbiguous(codePoint) ? 2 : 1;
}
