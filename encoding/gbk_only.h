// The bytes Score.txt keeps of a name: GBK alone (ASCII and the two-byte characters code page
// 936 has, the same bytes on every system), cut only between two characters, whatever the
// name came from (a pipe, a GBK terminal, bytes that are no text at all, a file of an older
// game's with GB18030's four-byte forms).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// `cut` is the first bytes of a longer text: the length of its longest start that ends where a
// character ends (GB18030's lengths), so that no character is kept in part. A byte that starts
// no character counts as one of its own.
std::size_t wholeGbCharacters(std::string_view cut);

// `bytes` with every character GBK lacks (a four-byte GB18030 form, two bytes code page 936
// leaves unassigned) as one "?", and every byte that starts no character as one "?": as a
// character GBK lacks becomes "?" where a UTF-8 terminal types it.
std::string gbkOnly(std::string_view bytes);
