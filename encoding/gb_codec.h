// The platform's converter between the game's bytes and Unicode, one whole, already delimited
// character at a time, and its idea of which characters a terminal draws two columns wide.
// What is typed becomes GBK alone, the same two bytes on every system; what is read may be
// GB18030 (POSIX: iconv, and glibc's wcwidth; Windows: code page 936, which has no four-byte
// forms, and the East Asian Wide table).
#pragma once

#include <memory>
#include <string>
#include <string_view>

class GbCodec {
public:
    GbCodec();
    ~GbCodec();
    GbCodec(const GbCodec&) = delete;
    GbCodec& operator=(const GbCodec&) = delete;

    // Appends the UTF-8 of one multi-byte GB character; false (and `out` unchanged) when it has
    // no Unicode form here.
    bool toUtf8(std::string_view gb, std::string& out);

    // Appends the two GBK bytes of one multi-byte UTF-8 character; false (and `out` unchanged)
    // when GBK has no form for it that reads back as the same character.
    bool toGb(std::string_view utf8, std::string& out);

    // East Asian Wide or Fullwidth: two columns in every terminal.
    bool isWide(char32_t codePoint) const;

private:
    struct Platform;
    std::unique_ptr<Platform> platform_;
};
