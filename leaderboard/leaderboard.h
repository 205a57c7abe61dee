// The five best scores against the computer, with names, and the file that keeps them between
// runs: "Score.txt" in the working directory, five lines "name score", place 1 first. The table
// is loaded only by showRanking and written whole by every recordScore.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "board/sides.h"

inline constexpr char SCORE_FILE[] = "Score.txt";
inline constexpr char NO_NAME[] = "NoName";

class Leaderboard {
public:
    // Five places "NoName" with score 0; the file is not touched.
    explicit Leaderboard(std::string path = SCORE_FILE);

    // Loads the file into the table and prints the ranking. A missing or unreadable file prints
    // "no ranking" and leaves the table alone; a short or malformed one gives the places after
    // the first failed read an empty name and their old score, exactly as read.
    void showRanking(std::ostream& out);

    // Offers you.score(): strictly above place 5 of the table it asks for a name (one word from
    // `in`; the rest of the line stays there). Then, holding the folder's ScoreFileLock, it
    // reads the file again (when it can be read), puts the record into place 5 of what it read
    // if the score still beats that place (otherwise nothing is written), lets it climb in one
    // bottom-up pass, and replaces the file with the whole table. A file that cannot be
    // written, or a lock that stays busy, leaves the file as it was; nothing is reported. An
    // empty name is stored, and kept, as "NoName".
    void recordScore(const YourSide& you, std::istream& in, std::ostream& out);

    std::string names[5];
    std::int32_t scores[5];

private:
    // Reads five records of `contents` into the table as showRanking does.
    void load(const std::string& contents);

    std::string path_;
};
