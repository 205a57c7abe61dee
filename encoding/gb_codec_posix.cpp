#include <locale.h>
#include <wchar.h>

#include "encoding/east_asian_wide.h"
#include "encoding/gb_codec.h"
#include "encoding/iconv_handle_posix.h"

struct GbCodec::Platform {
    // GB18030 reads every name an older game may have written (its four-byte forms too); what
    // is typed is written as GBK only, the bytes code page 936 has on Windows.
    IconvHandle toUtf8{"UTF-8", "GB18030"};
    IconvHandle toGb{"GBK", "UTF-8"};
    // C.UTF-8, whose wcwidth says how many columns a terminal gives; the process's own locale
    // is never changed.
    locale_t widths = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});

    ~Platform() {
        if (widths != locale_t{}) freelocale(widths);
    }
};

GbCodec::GbCodec() : platform_(std::make_unique<Platform>()) {}

GbCodec::~GbCodec() = default;

bool GbCodec::toUtf8(std::string_view gb, std::string& out) {
    const std::size_t before = out.size();
    if (platform_->toUtf8.convert(gb, out) && out.size() > before) return true;
    out.resize(before);
    return false;
}

bool GbCodec::toGb(std::string_view utf8, std::string& out) {
    // One two-byte GBK character that reads back as the character typed: the one-byte euro of
    // code page 936 and the few codes GBK and GB18030 map apart would be shown otherwise.
    std::string gb;
    std::string back;
    if (!platform_->toGb.convert(utf8, gb) || gb.size() != 2 || !toUtf8(gb, back) || back != utf8) return false;
    out += gb;
    return true;
}

bool GbCodec::isWide(char32_t codePoint) const {
    if (platform_->widths == locale_t{}) return isEastAsianWide(codePoint);
    const locale_t previous = uselocale(platform_->widths);
    const int width = wcwidth(static_cast<wchar_t>(codePoint));
    uselocale(previous);
    return width == 2;
}
