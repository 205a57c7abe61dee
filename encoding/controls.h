// The characters that drive a terminal instead of being drawn: the C0 controls and DEL, a byte
// each and the same in every encoding the game meets (no GBK or UTF-8 character holds one of
// them in its later bytes), and the C1 controls U+0080-U+009F, which a UTF-8 terminal obeys
// (CSI, OSC and the like). What shows them changes them; nothing else uses other ranges.
#pragma once

inline bool isControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

inline bool isC1Control(char32_t c) { return c >= 0x80 && c <= 0x9F; }
