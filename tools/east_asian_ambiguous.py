#!/usr/bin/env python3
"""Print encoding/east_asian_ambiguous.h: the code points Unicode gives East Asian Width "A"
(ambiguous), as ranges, from the Unicode database of the Python that runs it.

Usage: tools/east_asian_ambiguous.py > encoding/east_asian_ambiguous.h
"""
import sys
import unicodedata

ranges = []
for code in range(0x80, 0x110000):
    if unicodedata.east_asian_width(chr(code)) != "A":
        continue
    if ranges and ranges[-1][1] == code - 1:
        ranges[-1][1] = code
    else:
        ranges.append([code, code])

print("""// The characters Unicode leaves to the terminal (East Asian Width "A", ambiguous): drawn one
// column wide by most terminals, two by those set for East Asian text. Every other character
// that is not wide takes one column everywhere. Made by tools/east_asian_ambiguous.py from
// Unicode %s; do not edit.
#pragma once

#include <algorithm>
#include <iterator>

namespace east_asian {

struct Range {
    char32_t first;
    char32_t last;
};

inline constexpr Range kAmbiguous[] = {""" % unicodedata.unidata_version)
line = "   "
for first, last in ranges:
    item = " {0x%X, 0x%X}," % (first, last)
    if len(line) + len(item) > 100:
        print(line)
        line = "   "
    line += item
print(line)
print("""};

}  // namespace east_asian

inline bool isEastAsianAmbiguous(char32_t c) {
    using east_asian::kAmbiguous;
    const auto* after = std::upper_bound(std::begin(kAmbiguous), std::end(kAmbiguous), c,
                                         [](char32_t code, const east_asian::Range& r) { return code < r.first; });
    return after != std::begin(kAmbiguous) && c <= std::prev(after)->last;
}""")
