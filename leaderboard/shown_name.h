// How a stored name is put on the screen. Score.txt is plain text anyone may edit, so a name
// can hold control bytes that would drive the player's terminal (retitle the window, rewrite
// the screen, ask it for a reply that then reads as typed input). The name is kept byte for
// byte in the table and the file; only what is shown changes.
#pragma once

#include <string>
#include <string_view>

#include "encoding/controls.h"

// `name` with every C0 control byte (0x00-0x1F) and DEL (0x7F) shown as "?". None of these is
// ever part of a GBK or GB18030 character, so every character around them is kept whole.
inline std::string shownName(std::string_view name) {
    std::string shown(name);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (isControlByte(byte)) c = '?';
    }
    return shown;
}
