// Which bytes the user's terminal speaks, judged from the locale variables themselves (not from
// setlocale, so a UTF-8 locale the machine has not generated still counts).
#pragma once

enum class Encoding {
    Gbk,      // the game's own bytes pass unchanged both ways
    Utf8,     // the terminal layer transcodes and pads
    Unnamed,  // the locale names no codeset the game speaks (C, POSIX, none, a single-byte
              // one): GBK bytes, unless a terminal shows that it decodes UTF-8
};

// The first non-empty of the three decides. Its codeset is the part after ".", up to "@", or
// the whole value when that is itself a codeset name (macOS sets LC_CTYPE=UTF-8); compared
// ignoring case, "-" and "_": "utf8" is UTF-8; "gbk", "gb2312", "gb18030", "cp936" and "euccn"
// are GBK; anything else, or nothing set, is Unnamed.
Encoding encodingFromLocale(const char* lcAll, const char* lcCtype, const char* lang);

// encodingFromLocale on LC_ALL, LC_CTYPE and LANG of this process.
Encoding encodingFromEnvironment();
