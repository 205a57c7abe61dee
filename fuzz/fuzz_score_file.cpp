// "Score.txt" with arbitrary bytes: the ranking screen loads it and shows no control byte but
// its line ends, a score is offered and the table written back, and what was written must read
// back as five well-formed records holding exactly the table. An input that begins with 0xFE or
// 0xFF stands for a file near the read limit: blanks up to the second byte's value before the
// limit (0xFF), or blanks and then a word longer than a name may be (0xFE), then the rest of the
// input, which the limit may cut; it must show as the file cut at the limit does.
// The leaderboard runs here with its limits scaled down (kLimits), the same code at the same
// edges: at the game's own (a mebibyte read, names of 64 KiB) every such input costs the
// sanitizer mebibyte-sized blocks, a fifth of all inputs are such, and the pace fell to a hundred
// inputs a second; the game's own limits are the unit tests' business.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "leaderboard/leaderboard.h"

namespace {

// Five records of the longest name stay far below the read limit, as with the game's own.
constexpr ScoreFileLimits kLimits{1024, 64};
static_assert(5 * (kLimits.nameBytes + 13) < kLimits.fileBytes, "a table written must read back whole");

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Five lines "name score\n": a name of one or more non-blank bytes, one blank, and a decimal
// score with no leading zeros that fits 32 bits.
bool fiveRecords(const std::string& file) {
    std::size_t pos = 0;
    for (int line = 0; line < 5; ++line) {
        const std::size_t end = file.find('\n', pos);
        if (end == std::string::npos) return false;
        const std::string record = file.substr(pos, end - pos);
        const std::size_t blank = record.find(' ');
        if (blank == std::string::npos || blank == 0) return false;
        for (std::size_t i = 0; i < blank; ++i) {
            if (isBlank(record[i])) return false;
        }
        const std::string score = record.substr(blank + 1);
        if (score.empty() || score != std::to_string(std::strtoll(score.c_str(), nullptr, 10))) return false;
        const long long value = std::strtoll(score.c_str(), nullptr, 10);
        if (value < INT32_MIN || value > INT32_MAX) return false;
        pos = end + 1;
    }
    return pos == file.size();
}

void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzDirectory() + "/Score.txt";
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const bool nearLimit = size >= 2 && data[0] >= 0xFE;
    // The near-limit file, and what it shows as once cut at the limit: the blanks before its
    // first word change nothing, so the word and the rest of the input up to the limit.
    std::string file(input);
    std::string cut;
    if (nearLimit) {
        const std::size_t word = data[0] == 0xFE ? kLimits.nameBytes + 64 : 0;
        file = std::string(kLimits.fileBytes - data[1] - word, ' ') + std::string(word, 'x') + std::string(input.substr(2));
        cut = std::string(word, 'x') + std::string(input.substr(2, data[1]));
    }
    writeFile(path, file);
    DiscardBuffer sink;
    std::ostream out(&sink);
    Leaderboard board(path, kLimits);
    std::ostringstream screen;
    board.showRanking(screen);
    for (const char c : screen.str()) {
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == '\x7F') std::abort();
    }
    if (nearLimit) {
        const std::string cutPath = fuzzDirectory() + "/Cut.txt";
        writeFile(cutPath, cut);
        std::ostringstream cutScreen;
        Leaderboard(cutPath, kLimits).showRanking(cutScreen);
        if (screen.str() != cutScreen.str()) std::abort();
    }

    YourSide you;
    you.addScore(static_cast<std::int32_t>(size % 201) - 100);
    std::istringstream name(size % 3 == 0 ? "" : "Fuzz more\n");
    std::ostringstream err;
    board.recordScore(you, name, out, err);
    if (!err.str().empty()) std::abort();  // a regular file in a folder of its own is always replaced

    const std::string written = readFile(path);
    if (!fiveRecords(written)) std::abort();
    Leaderboard again(path, kLimits);
    again.showRanking(out);
    for (int place = 1; place <= 5; ++place) {
        if (again.name(place) != board.name(place) || again.score(place) != board.score(place)) std::abort();
    }
    return 0;
}
