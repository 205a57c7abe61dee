// The five best scores against the computer, with names, and the file that keeps them between
// runs: "Score.txt" in the working directory, five lines "name score", place 1 first. The table
// is loaded only by showRanking and written whole by every recordScore.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "board/sides.h"
#include "leaderboard/read_score_file.h"

inline constexpr char SCORE_FILE[] = "Score.txt";
inline constexpr char NO_NAME[] = "NoName";
// A name, typed or read from the file, keeps at most this many bytes; the rest of the word is
// dropped.
inline constexpr std::size_t NAME_MAX_BYTES = 64 * 1024;

// How much of the file is read, and of a name kept. The game's are the constants; a test may
// scale both down to reach the same edges cheaply, as long as a table of five of the longest
// names stays far shorter than what is read, so that what is written reads back whole.
struct ScoreFileLimits {
    std::size_t fileBytes = SCORE_FILE_READ_LIMIT;
    std::size_t nameBytes = NAME_MAX_BYTES;
};
static_assert(5 * (NAME_MAX_BYTES + 13) < SCORE_FILE_READ_LIMIT, "a table the game writes must read back whole");

class Leaderboard {
public:
    // Five places "NoName" with score 0; the file is not touched.
    explicit Leaderboard(std::string path = SCORE_FILE, ScoreFileLimits limits = {});

    // Loads the file into the table and prints the ranking. A missing or unreadable file, or
    // one that is not a regular file, prints "no ranking" and leaves the table alone; a short or
    // malformed one gives the places after the first failed read an empty name and their old
    // score, exactly as read. Of a huge file only the first limits.fileBytes count, and of a
    // name its first limits.nameBytes.
    void showRanking(std::ostream& out);

    // Offers you.score(): strictly above place 5 of the table it asks for a name (one word from
    // `in`, of which limits.nameBytes are kept; the rest of the line stays there). Then, holding
    // the folder's ScoreFileLock, it reads the file again (when it can be read). A named record
    // goes into place 5 of what it read and climbs in one bottom-up pass; when its score no
    // longer beats that place, nothing is written at all. Otherwise, named record or not, the
    // file is replaced with the whole table, empty names written as "NoName". A file that
    // cannot be written (or is not a regular file), or a lock that stays busy, leaves the file
    // as it was; nothing is reported.
    void recordScore(const YourSide& you, std::istream& in, std::ostream& out);

    std::string names[5];
    std::int32_t scores[5];

private:
    // Reads five records of `contents` into the table as showRanking does.
    void load(const std::string& contents);

    std::string path_;
    ScoreFileLimits limits_;
};
