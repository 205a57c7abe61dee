/*
 * Chooses one locale value, cuts its codeset out, folds the spelling and looks it up. The choice
 * is final: a chosen value with no known codeset gives Unnamed, even if a later variable names
 * UTF-8.
 */
#include "encoding/encoding_mode.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The encoding a codeset name stands for, if the game speaks it.
std::optional<Encoding> codesetEncoding(const std::string& codeset) {
    std::string folded;
    for (const char c : codeset) {
        if (c == '-' || c == '_') continue;
        // std::tolower is undefined for negative values, which a plain char above 0x7F may be,
        // hence the cast.
        folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (folded == "utf8") return Encoding::Utf8;
    for (const char* gbk : {"gbk", "gb2312", "gb18030", "cp936", "euccn"}) {
        if (folded == gbk) return Encoding::Gbk;
    }
    return std::nullopt;
}

}  // namespace

Encoding encodingFromLocale(const char* lcAll, const char* lcCtype, const char* lang) {
    const char* chosen = nullptr;
    for (const char* value : {lcAll, lcCtype, lang}) {
        if (value != nullptr && *value != '\0') {
            chosen = value;
            break;
        }
    }
    if (chosen == nullptr) return Encoding::Unnamed;
    const std::string name(chosen);
    const std::size_t dot = name.find('.');
    const std::size_t start = dot == std::string::npos ? 0 : dot + 1;
    // "zh_CN.Utf_8@pinyin" has start 6 and "@" at 11, giving "Utf_8"; without "@" the count is
    // oversized and substr stops at the end.
    const std::string codeset = name.substr(start, name.find('@', start) - start);
    return codesetEncoding(codeset).value_or(Encoding::Unnamed);
}

Encoding encodingFromEnvironment() {
    return encodingFromLocale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}
