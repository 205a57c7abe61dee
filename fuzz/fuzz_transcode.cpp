// The console transcoders, the GBK padder and the line editor on arbitrary bytes, fed in
// arbitrary pieces, never read or write out of bounds; the padder gives the same whatever the
// pieces, as long as they end at line ends (each line is padded as a whole); the editor's echo
// cannot drive the terminal (its only escape sequences are its own moves); and valid GBK text
// (each character one that reads back as itself) survives GBK -> UTF-8 -> GBK unchanged once the
// padding columns are taken off again.
#include <iconv.h>
#include <locale.h>
#include <wchar.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "encoding/gb_to_terminal.h"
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

// Valid GBK for the code points the input names, two bytes each (code points with no GBK form,
// or one that reads back as another, are left out), and ASCII.
std::string validGbk(const std::uint8_t* data, std::size_t size) {
    static iconv_t toGb = iconv_open("GBK", "UTF-32LE");
    static iconv_t back = iconv_open("UTF-32LE", "GB18030");
    const auto convert = [](iconv_t cd, const char* from, std::size_t length, char* to, std::size_t room) {
        char* inPtr = const_cast<char*>(from);
        char* outPtr = to;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &length, &outPtr, &room) == static_cast<std::size_t>(-1)) return std::size_t{0};
        return static_cast<std::size_t>(outPtr - to);
    };
    std::string gb;
    for (std::size_t i = 0; i + 2 <= size; i += 2) {
        const std::uint32_t cp = data[i] | (data[i + 1] << 8);
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        if (cp >= 0x80 && cp <= 0x9F) continue;  // C1 controls are shown as "?", by design
        const char in[4] = {static_cast<char>(cp), static_cast<char>(cp >> 8), 0, 0};
        char out[16];
        const std::size_t n = convert(toGb, in, 4, out, sizeof out);
        if (cp < 0x80) {
            if (n == 1) gb += out[0];
            continue;
        }
        char again[8];
        if (n != 2 || convert(back, out, 2, again, sizeof again) != 4 || std::string(again, 4) != std::string(in, 4)) {
            continue;
        }
        gb.append(out, 2);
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

// Takes the padding column off every non-ASCII character a terminal draws one column wide where
// a box-drawing character follows it on its line (which a line end, a carriage return or an
// escape ends); it must be there, and be a blank or a stroke.
std::string withoutPadding(const std::string& utf8) {
    static const locale_t widths = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    const locale_t previous = uselocale(widths);
    const std::vector<char32_t> points = codePoints(utf8);
    // A line end, a carriage return or an escape ends the line.
    const auto endsTheLine = [&](std::size_t k) { return points[k] == U'\n' || points[k] == U'\r' || points[k] == 0x1B; };
    const auto boxFollows = [&](std::size_t from) {
        for (std::size_t k = from; k < points.size() && !endsTheLine(k); ++k) {
            if (points[k] >= 0x2500 && points[k] <= 0x257F) return true;
        }
        return false;
    };
    std::string out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        appendUtf8(points[i], out);
        if (points[i] < 0x80 || wcwidth(static_cast<wchar_t>(points[i])) == 2) continue;
        // Nothing after it on its line lines up (its padding, where it has one, comes first).
        if (i + 1 >= points.size() || endsTheLine(i + 1) || !boxFollows(i + 2)) continue;
        if (points[i + 1] != U' ' && points[i + 1] != U'\u2500') std::abort();
        ++i;
    }
    uselocale(previous);
    return out;
}

// Feeds `bytes` to a new padder in pieces that end at line ends, which `cuts` pick.
std::string inLinePieces(const std::string& bytes, const std::uint8_t* cuts, std::size_t cutCount) {
    PaddedGb padder;
    std::string out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && cutCount > 0 && cuts[i % cutCount] % 2 == 0) {
            padder.feed(std::string_view(bytes).substr(start, i + 1 - start), out);
            start = i + 1;
        }
    }
    padder.feed(std::string_view(bytes).substr(start), out);
    padder.finish(out);
    return out;
}

// The line editor on `typed`, drawn after each key in a window of 30 columns: whatever was
// typed, its drawing cannot drive the terminal (no escape but its own moves, no C1 control in
// UTF-8: a control character shows as ^X, a C1 one as "?"), and no line it hands over is longer
// than a line may be.
void edit(Encoding encoding, const std::string& typed) {
    Speech speech(Decision{encoding, AmbiguousWidth::Narrow});
    LineEditor editor(EditingKeys{}, speech);
    std::string echo = editor.drawAfter("> ", 30, true);
    for (const char byte : typed) {
        const LineEditor::Fed fed = editor.feed(byte);
        if (fed == LineEditor::Fed::Ended) break;
        if (fed == LineEditor::Fed::Finished && editor.takeLine().size() > LineEditor::MAX_LINE + 1) std::abort();
        echo += editor.drawAfter("> ", 30, false);
        if (fed == LineEditor::Fed::Finished) echo += editor.drawAfter("> ", 30, true);  // the next line
    }
    // Its own moves only: up or down by rows, to a column, erasing below.
    for (std::size_t at = echo.find('\x1b'); at != std::string::npos; at = echo.find('\x1b', at + 1)) {
        std::size_t end = at + 1;
        if (end >= echo.size() || echo[end] != '[') std::abort();
        for (++end; end < echo.size() && echo[end] >= '0' && echo[end] <= '9'; ++end) {
        }
        if (end >= echo.size() || std::string_view("ABGJ").find(echo[end]) == std::string_view::npos) std::abort();
    }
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
    inPieces<PaddedGb>(bytes, data, size);
    if (inLinePieces(bytes, data, size) != inLinePieces(bytes, data, 0)) std::abort();
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Gbk}) edit(encoding, bytes);

    const std::string gb = validGbk(data, size);
    // Whole: a line split between pieces is padded as far as each piece knows.
    const std::string utf8 = inPieces<GbToUtf8>(gb, data, 0, AmbiguousWidth::Narrow);
    if (inPieces<Utf8ToGb>(withoutPadding(utf8), data + size / 2, size - size / 2) != gb) std::abort();
    return 0;
}
