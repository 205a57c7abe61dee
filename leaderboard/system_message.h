// A system error in the system's own words, as GBK text: strerror in the C locale the game runs
// in on POSIX (English, plain ASCII); FormatMessage in the system's language on Windows.
#pragma once

#include <string>

std::string systemMessage(int error);
