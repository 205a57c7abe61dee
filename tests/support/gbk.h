// Test helpers: the GBK bytes of a UTF-8 text, so expected dialogue can be written readably, and
// a text as the system writes a text file. Converted with the system's own converter (iconv, or
// Windows' code page 936), independent of the encoding code under test.
#pragma once

#include <string>
#include <string_view>

// Throws when the text has no GBK form.
std::string gbk(std::string_view utf8);

// `lines` with each "\n" written as the system's text files end a line ("\r\n" on Windows).
std::string asTextFile(std::string_view lines);
