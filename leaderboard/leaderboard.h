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

    // Offers you.score(): strictly above place 5 it asks for a name (one word from `in`; the
    // rest of the line stays there) and takes place 5, which then climbs in one bottom-up pass.
    // Then the whole table replaces the file; a file that cannot be written stays as it was and
    // nothing is reported. An empty name is stored, and kept, as "NoName".
    void recordScore(const YourSide& you, std::istream& in, std::ostream& out);

    std::string names[5];
    std::int32_t scores[5];

private:
    std::string path_;
};
