/*
 * Converts one character at a time through UTF-16, between UTF-8 and code page 936. Nothing is
 * kept between calls, and each direction appends only once its conversion has succeeded, so a
 * failure leaves the output as it was.
 */
#include <windows.h>

#include "encoding/east_asian_wide.h"
#include "encoding/gb_codec.h"

namespace {

constexpr UINT kGbk = 936;

// One character as UTF-16 (one unit, or a surrogate pair); empty when the bytes have no form.
std::wstring wide(UINT codePage, std::string_view bytes) {
    wchar_t units[4];
    // MB_ERR_INVALID_CHARS makes bad bytes fail with 0 instead of turning into a substitute
    // character; a result longer than four units fails the same way.
    const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                      static_cast<int>(bytes.size()), units, 4);
    return n > 0 ? std::wstring(units, static_cast<std::size_t>(n)) : std::wstring();
}

}  // namespace

// Empty, but the unique_ptr needs a complete type where the destructor is defined below; platform_
// itself stays null.
struct GbCodec::Platform {};

GbCodec::GbCodec() = default;

GbCodec::~GbCodec() = default;

bool GbCodec::toUtf8(std::string_view gb, std::string& out) {
    const std::wstring units = wide(kGbk, gb);
    if (units.empty()) return false;
    char utf8[8];
    // With CP_UTF8 the last two arguments have to be null, or the call fails.
    const int n = WideCharToMultiByte(CP_UTF8, 0, units.data(), static_cast<int>(units.size()), utf8,
                                      sizeof utf8, nullptr, nullptr);
    if (n <= 0) return false;
    out.append(utf8, static_cast<std::size_t>(n));
    return true;
}

bool GbCodec::toGb(std::string_view utf8, std::string& out) {
    const std::wstring units = wide(CP_UTF8, utf8);
    if (units.empty()) return false;
    char gb[8];
    BOOL usedDefault = FALSE;
    // Without WC_NO_BEST_FIT_CHARS a character outside the code page could become a look-alike;
    // with it the default character is used and usedDefault is set.
    const int n = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, units.data(),
                                      static_cast<int>(units.size()), gb, sizeof gb, nullptr,
                                      &usedDefault);
    // One two-byte character that reads back as the character typed: not the one-byte euro.
    if (n != 2 || usedDefault || wide(kGbk, std::string_view(gb, 2)) != units) return false;
    out.append(gb, 2);
    return true;
}

bool GbCodec::isWide(char32_t codePoint) const { return isEastAsianWide(codePoint); }
