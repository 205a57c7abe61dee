#!/usr/bin/env python3
"""Print a text as a C++ string literal of its GBK bytes, for pasting into the game's sources.

Usage: tools/gbk_literal.py '　　　　Your set is error...'
Hex escapes are greedy, so a literal is split wherever an escape is followed by a hex digit.
"""
import sys

def literal(text: str) -> str:
    parts, current, last_was_escape = [], "", False
    for byte in text.encode("gbk"):
        ch = chr(byte)
        if byte >= 0x80:
            current += "\\x%02X" % byte
            last_was_escape = True
            continue
        if last_was_escape and ch in "0123456789abcdefABCDEF":
            parts.append(current)
            current = ""
        if ch in '"\\':
            current += "\\" + ch
        elif ch == "\n":
            current += "\\n"
        else:
            current += ch
        last_was_escape = False
    parts.append(current)
    return " ".join('"%s"' % p for p in parts)

if __name__ == "__main__":
    for arg in sys.argv[1:]:
        print(literal(arg), " // " + arg)
