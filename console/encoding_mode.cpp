/*
 * Picks the terminal's encoding from the locale variables: the first non-empty one settles it,
 * even if it names no codeset, and GBK is the fallback.
 */
#include "console/encoding_mode.h"

#include <cctype>
#include <cstdlib>
#include <string>

Encoding encodingFromLocale(const char* lcAll, const char* lcCtype, const char* lang) {
    const char* chosen = nullptr;
    for (const char* value : {lcAll, lcCtype, lang}) {
        if (value != nullptr && *value != '\0') {
            chosen = value;
            break;
        }
    }
    if (chosen == nullptr) return Encoding::Gbk;
    const std::string name(chosen);
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return Encoding::Gbk;
    // For zh_CN.Utf_8@pinyin the dot is at 5 and the @ at 11, giving five characters, Utf_8;
    // without an @ the count exceeds what is left and substr stops at the end.
    const std::string codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
    std::string folded;
    for (const char c : codeset) {
        if (c == '-' || c == '_') continue;
        folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded == "utf8" ? Encoding::Utf8 : Encoding::Gbk;
}

Encoding encodingFromEnvironment() {
    return encodingFromLocale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}
