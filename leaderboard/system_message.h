// A system error in the system's own words, as GBK text: strerror in the C locale the game runs
// in on POSIX (English, plain ASCII), written without taking memory of its own, so that it
// can still be told once memory has run out; FormatMessage in the system's language on Windows
// ("error N" where that fails).
#pragma once

#include <iosfwd>

void writeSystemMessage(std::ostream& out, int error);
