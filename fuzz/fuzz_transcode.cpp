// The console transcoders, the GBK padder and the line editor on arbitrary bytes, fed in
// arbitrary pieces, never read or write out of bounds; the padder gives the same whatever the
// pieces; the editor's echo cannot drive the terminal; and valid GB18030 text (but C1 controls,
// which are shown as "?") survives GB18030 -> UTF-8 -> GB18030 unchanged once the padding
// columns are taken off again.
#include <iconv.h>
#include <locale.h>
#include <wchar.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "encoding/gb_to_utf8.h"
#include "encoding/padded_gb.h"
#include "encoding/utf8_to_gb.h"
#include "terminal/input/line_editor.h"

namespace {

// Feeds `bytes` in pieces whose lengths come from `cuts` to a Transcoder made from `made`.
template <typename Transcoder, typename... Made>
std::string inPieces(const std::string& bytes, const std::uint8_t* cuts, std::size_t cutCount, Made... made) {
    Transcoder transcoder(made...);
    std::string out;
    std::size_t pos = 0;
    for (std::size_t i = 0; pos < bytes.size(); ++i) {
        const std::size_t piece = cutCount == 0 ? bytes.size() : 1 + cuts[i % cutCount] % 7;
        transcoder.feed(std::string_view(bytes).substr(pos, piece), out);
        pos += piece;
    }
    transcoder.finish(out);
    return out;
}

// Valid GB18030 for the code points the input names, three bytes each; unencodable ones are
// left out.
std::string validGb18030(const std::uint8_t* data, std::size_t size) {
    static iconv_t toGb = iconv_open("GB18030", "UTF-32LE");
    std::string gb;
    for (std::size_t i = 0; i + 3 <= size; i += 3) {
        std::uint32_t cp = (data[i] | (data[i + 1] << 8) | (data[i + 2] << 16)) % 0x110000;
        if (data[i] & 1) cp %= 0x10000;  // keep the two-byte forms common
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        if (cp >= 0x80 && cp <= 0x9F) continue;  // C1 controls are shown as "?", by design
        char in[4] = {static_cast<char>(cp), static_cast<char>(cp >> 8), static_cast<char>(cp >> 16), 0};
        char out[16];
        char* inPtr = in;
        std::size_t inLeft = 4;
        char* outPtr = out;
        std::size_t outLeft = sizeof out;
        iconv(toGb, nullptr, nullptr, nullptr, nullptr);
        if (iconv(toGb, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) continue;
        gb.append(out, static_cast<std::size_t>(outPtr - out));
    }
    return gb;
}

std::vector<char32_t> codePoints(const std::string& utf8) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? b : b & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        points.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

void appendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Takes the padding column off every non-ASCII character a terminal draws one column wide;
// it must be there, and be a blank or a stroke.
std::string withoutPadding(const std::string& utf8) {
    static const locale_t widths = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    const locale_t previous = uselocale(widths);
    const std::vector<char32_t> points = codePoints(utf8);
    std::string out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        appendUtf8(points[i], out);
        if (points[i] < 0x80 || wcwidth(static_cast<wchar_t>(points[i])) == 2) continue;
        if (i + 1 >= points.size() || (points[i + 1] != U' ' && points[i + 1] != U'\u2500')) std::abort();
        ++i;
    }
    uselocale(previous);
    return out;
}

// The line editor on `typed`: whatever was typed, its echo cannot drive the terminal (no escape,
// no C1 control in UTF-8: a control character shows as ^X, a C1 one as "?"), and no line it
// hands over is longer than a line may be.
void edit(Encoding encoding, const std::string& typed) {
    LineEditor editor(EditingKeys{}, encoding, AmbiguousWidth::Narrow);
    std::string echo;
    for (const char byte : typed) {
        const LineEditor::Fed fed = editor.feed(byte, echo);
        if (fed == LineEditor::Fed::Ended) break;
        if (fed == LineEditor::Fed::Finished && editor.takeLine().size() > LineEditor::MAX_LINE + 1) std::abort();
    }
    echo += editor.shown();
    if (echo.find('\x1b') != std::string::npos) std::abort();
    if (encoding != Encoding::Utf8) return;
    for (std::size_t at = echo.find('\xC2'); at != std::string::npos; at = echo.find('\xC2', at + 1)) {
        const unsigned char next = at + 1 < echo.size() ? static_cast<unsigned char>(echo[at + 1]) : 0;
        if (next >= 0x80 && next <= 0x9F) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    inPieces<GbToUtf8>(bytes, data, size, AmbiguousWidth::Narrow);
    inPieces<Utf8ToGb>(bytes, data, size);
    if (inPieces<PaddedGb>(bytes, data, size) != inPieces<PaddedGb>(bytes, data, 0)) std::abort();
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Gbk}) edit(encoding, bytes);

    const std::string gb = validGb18030(data, size);
    const std::string utf8 = inPieces<GbToUtf8>(gb, data, size, AmbiguousWidth::Narrow);
    if (inPieces<Utf8ToGb>(withoutPadding(utf8), data + size / 2, size - size / 2) != gb) std::abort();
    return 0;
}
