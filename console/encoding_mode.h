// Which bytes the user's terminal speaks, judged from the locale variables themselves (not from
// setlocale, so a UTF-8 locale the machine has not generated still counts).
#pragma once

enum class Encoding {
    Gbk,   // the game's own bytes pass unchanged both ways
    Utf8,  // the console layer transcodes and pads
};

// The first non-empty of the three decides; its codeset (after ".", up to "@") means UTF-8 when
// it reads "utf8" ignoring case, "-" and "_". Anything else, or nothing set, means GBK.
Encoding encodingFromLocale(const char* lcAll, const char* lcCtype, const char* lang);

// encodingFromLocale on LC_ALL, LC_CTYPE and LANG of this process.
Encoding encodingFromEnvironment();
