// The five best scores against the computer, with names, and the file that keeps them between
// runs: "Score.txt" in the working directory, five lines "name score", place 1 first. The table
// is loaded only by showRanking and written whole by every recordScore.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "board/sides.h"
#include "leaderboard/file_system.h"
#include "leaderboard/score_records.h"

inline constexpr char SCORE_FILE[] = "Score.txt";
inline constexpr char NO_NAME[] = "NoName";
// A name, typed or read from the file, keeps at most this many bytes; the rest of the word is
// dropped.
inline constexpr std::size_t NAME_MAX_BYTES = 64 * 1024;

// How much of a name is kept, and how long another game's lock is waited for. The game's are
// the defaults; a test may keep less of a name, to reach the same edges cheaply, and wait less.
struct ScoreFileLimits {
    std::size_t nameBytes = NAME_MAX_BYTES;
    std::chrono::milliseconds lockWait = std::chrono::seconds(3);
};

class Leaderboard {
public:
    // Five places "NoName" with score 0; the file is not touched. The file is reached through
    // `files` (the system's own unless a test gives others).
    explicit Leaderboard(std::string path = SCORE_FILE, ScoreFileLimits limits = {},
                         FileSystem& files = systemFileSystem());

    // Loads the file into the table and prints the ranking. A file that is missing or cannot
    // be read (one that is not a regular file included) prints "no ranking" and leaves the
    // table alone. Otherwise it is read a line at a time (score_records.h) until its fifth
    // record, however large it is: each line that is not blank gives the next place its first
    // word as the name (of which limits.nameBytes are kept) and, where the next word begins with
    // a number that fits 32 bits, its score (else the place keeps its score); places left over
    // get an empty name and keep their scores. Score.txt may be a link (findScoreFile).
    void showRanking(std::ostream& out);

    // Offers you.score(): strictly above place 5 of the table it asks for a name (one word from
    // `in`, of which limits.nameBytes are kept; the rest of the line stays there). Then, holding
    // the lock of the file (updateScoreFile), it reads the file again. A named record goes into
    // place 5 of what it read and climbs in one bottom-up pass; when its score no longer beats
    // that place, nothing is written at all. Otherwise, named record or not, the file is
    // replaced with the whole table, empty names written as "NoName". A file that is there but
    // cannot be read is never replaced. When a named record is not kept, whatever the reason
    // (better scores recorded meanwhile, the file unreadable or not a regular file, the folder
    // not writable, the disk full, the lock busy or not to be had, a link not followed, the
    // memory gone), the player is told so on `err`, once the lock is let go, in one line naming
    // Score.txt and the reason; the file stays as it was. Nothing else is ever written to `err`.
    void recordScore(const YourSide& you, std::istream& in, std::ostream& out, std::ostream& err);

    // Place `place` (1 to 5) of the table as it stands.
    const std::string& name(int place) const;
    std::int32_t score(int place) const;

private:
    // Puts the records read from the file into the table as showRanking does.
    void load(const std::vector<ScoreLine>& records);
    // A record (with a name, into place 5) climbs in one bottom-up pass; empty names become
    // "NoName". Returns the table as the file's lines.
    std::string place(const std::optional<std::string>& name, std::int32_t score);

    // Place k at index k-1; a name and its score always move together.
    std::string names_[5];
    std::int32_t scores_[5] = {0, 0, 0, 0, 0};
    std::string path_;
    ScoreFileLimits limits_;
    FileSystem& files_;
};
