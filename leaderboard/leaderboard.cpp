#include "leaderboard/leaderboard.h"

#include <istream>
#include <optional>
#include <ostream>
#include <utility>

#include "dialogue/lines.h"
#include "dialogue/reads.h"
#include "dialogue/texts.h"
#include "leaderboard/bytes_stream.h"
#include "leaderboard/read_score_file.h"
#include "leaderboard/replace_file.h"
#include "leaderboard/score_file_lock.h"
#include "leaderboard/shown_name.h"

Leaderboard::Leaderboard(std::string path, ScoreFileLimits limits)
    : scores{0, 0, 0, 0, 0}, path_(std::move(path)), limits_(limits) {
    for (std::string& name : names) name = NO_NAME;
}

void Leaderboard::showRanking(std::ostream& out) {
    const std::optional<std::string> contents = readScoreFile(path_, limits_.fileBytes);
    sayLine(out, text::RANKING_RULE);
    sayLine(out, text::RANKING_TITLE);
    sayLine(out, text::RANKING_RULE);
    if (!contents) {
        sayLine(out, text::NO_RANKING);
        sayLine(out, text::RANKING_RULE);
        return;
    }
    load(*contents);
    for (int i = 0; i < 5; ++i) {
        out << (i + 1) << '.' << shownName(names[i]) << ' ' << scores[i];
        lineEnd(out);
    }
    sayLine(out, text::RANKING_RULE);
}

void Leaderboard::load(const std::string& contents) {
    // Once a read fails the stream stays failed, so every later place gets an empty name and
    // keeps the score it had; read into temporaries so a failed read changes no score. A name
    // keeps at most as many bytes as a typed one, so a table this game writes is always far
    // shorter than the read limit and reads back whole.
    BytesStream file(contents);
    for (int i = 0; i < 5; ++i) {
        names[i] = readWord(file, limits_.nameBytes);
        std::int32_t score = 0;
        if (file >> score) scores[i] = score;
    }
}

void Leaderboard::recordScore(const YourSide& you, std::istream& in, std::ostream& out) {
    const std::int32_t score = you.score();
    // The name is asked against the ranking just shown, before the lock is taken: the lock is
    // never held while the player types.
    std::optional<std::string> name;
    if (score > scores[4]) {
        out << text::NAME_PROMPT;
        name = readWord(in, limits_.nameBytes);
    }
    // Other games may have written the file since it was shown: re-read it under the lock and
    // add the record to what is there now, so that no one's record is lost.
    const ScoreFileLock lock(path_);
    const bool mayWrite = lock.state() != ScoreFileLock::State::Busy;
    if (mayWrite) {
        if (const std::optional<std::string> contents = readScoreFile(path_, limits_.fileBytes)) load(*contents);
    }
    if (name) {
        if (score <= scores[4]) return;  // no longer one of the five best
        names[4] = *name;
        scores[4] = score;
    }
    for (int i = 3; i >= 0; --i) {
        if (scores[i] < scores[i + 1]) {
            std::swap(names[i], names[i + 1]);
            std::swap(scores[i], scores[i + 1]);
        }
    }
    // A line that starts with the blank could not be read back, and would shift every record
    // after it; such a place is written, and from now on held, as "NoName".
    std::string contents;
    for (int i = 0; i < 5; ++i) {
        if (names[i].empty()) names[i] = NO_NAME;
        contents += names[i] + ' ' + std::to_string(scores[i]) + '\n';
    }
    // Busy all the while: give up as any failed write does; the old file stays as it was.
    if (!mayWrite) return;
    // Under the lock no other writer has a temporary open, so any left is from a crash.
    if (lock.state() == ScoreFileLock::State::Held) removeLeftoverTemporaries(path_);
    replaceFile(path_, contents);
}
