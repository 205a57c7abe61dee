// The five best scores against the computer, with names, and the file that keeps them between
// runs: "Score.txt" in the working directory, five lines "name score", place 1 first. The table
// is loaded only by showRanking and written whole by every recordScore.
#pragma once

#include <chrono>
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

// How much of the file is read, of a name kept, and how long another game's lock is waited for.
// The game's are the defaults; a test may scale the sizes down to reach the same edges cheaply,
// as long as a table of five of the longest names stays far shorter than what is read, so that
// what is written reads back whole, and may wait less.
struct ScoreFileLimits {
    std::size_t fileBytes = SCORE_FILE_READ_LIMIT;
    std::size_t nameBytes = NAME_MAX_BYTES;
    std::chrono::milliseconds lockWait = std::chrono::seconds(3);
};
static_assert(5 * (NAME_MAX_BYTES + 13) < SCORE_FILE_READ_LIMIT, "a table the game writes must read back whole");

class Leaderboard {
public:
    // Five places "NoName" with score 0; the file is not touched.
    explicit Leaderboard(std::string path = SCORE_FILE, ScoreFileLimits limits = {});

    // Loads the file into the table and prints the ranking. A file that is missing or cannot
    // be read (one that is not a regular file included) prints "no ranking" and leaves the
    // table alone. Otherwise it is read a line at a time: each line that is not blank gives the
    // next place its first word as the name and, where the next word begins with a number that
    // fits 32 bits, its score (else the place keeps its score); places left over get an empty
    // name and keep their scores. Of a huge file only the first limits.fileBytes count, and of
    // a name its first limits.nameBytes. Score.txt may be a link (see findScoreFile).
    void showRanking(std::ostream& out);

    // Offers you.score(): strictly above place 5 of the table it asks for a name (one word from
    // `in`, of which limits.nameBytes are kept; the rest of the line stays there). Then, holding
    // the lock of the file's folder (ScoreFileLock), it reads the file again. A named record
    // goes into place 5 of what it read and climbs in one bottom-up pass; when its score no
    // longer beats that place, nothing is written at all. Otherwise, named record or not, the
    // file is replaced with the whole table, empty names written as "NoName". A file that is
    // there but cannot be read is never replaced. When a named record cannot be kept (the file
    // unreadable or not a regular file, the folder not writable, the disk full, the lock busy,
    // a link not followed) the player is told so on `err`, in one line naming Score.txt and
    // the reason; the file stays as it was. Nothing else is ever written to `err`.
    void recordScore(const YourSide& you, std::istream& in, std::ostream& out, std::ostream& err);

    // Place `place` (1 to 5) of the table as it stands.
    const std::string& name(int place) const;
    std::int32_t score(int place) const;

private:
    // Reads the records of `contents` into the table as showRanking does.
    void load(const std::string& contents);

    // Place k at index k-1; a name and its score always move together.
    std::string names_[5];
    std::int32_t scores_[5] = {0, 0, 0, 0, 0};
    std::string path_;
    ScoreFileLimits limits_;
};
