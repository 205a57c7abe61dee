// "Score.txt" with arbitrary bytes: the ranking screen loads it and shows no control byte but
// its line ends, and shows the same whatever size the reads of the file come in (the input's
// first byte says how many bytes each read gives); then a score is offered and the table
// written back, and what was written must read back as five well-formed records holding exactly
// the table.
// The leaderboard runs here with names kept short (kLimits), the same code at the same edges:
// the game's own limit (64 KiB) is the unit tests' business.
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
#include "tests/support/faulty_file_system.h"

namespace {

constexpr ScoreFileLimits kLimits{64};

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
    if (size == 0) return 0;
    const std::string path = fuzzDirectory() + "/Score.txt";
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    writeFile(path, file);
    DiscardBuffer sink;
    std::ostream out(&sink);
    Leaderboard board(path, kLimits);
    std::ostringstream screen;
    board.showRanking(screen);
    for (const char c : screen.str()) {
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == '\x7F') std::abort();
    }
    FaultyFileSystem dribble;
    dribble.readAtMost = data[0] + 1u;
    std::ostringstream dribbled;
    Leaderboard(path, kLimits, dribble).showRanking(dribbled);
    if (dribbled.str() != screen.str()) std::abort();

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
