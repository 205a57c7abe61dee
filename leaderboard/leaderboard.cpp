#include "leaderboard/leaderboard.h"

#include <cassert>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include "dialogue/lines.h"
#include "dialogue/reads.h"
#include "dialogue/texts.h"
#include "leaderboard/read_score_file.h"
#include "leaderboard/replace_file.h"
#include "leaderboard/score_file_lock.h"
#include "leaderboard/score_file_target.h"
#include "leaderboard/score_line.h"
#include "leaderboard/shown_name.h"

Leaderboard::Leaderboard(std::string path, ScoreFileLimits limits)
    : path_(std::move(path)), limits_(limits) {
    for (std::string& name : names_) name = NO_NAME;
}

namespace {

// What stands at Score.txt's name, links followed where they may be.
ScoreFileRead readAt(const ScoreFileTarget& target, std::size_t limit) {
    return target.problem ? ScoreFileRead::unreadable(*target.problem) : readScoreFile(target.path, limit);
}

void tell(std::ostream& err, const FileProblem& problem) {
    err << text::RECORD_NOT_KEPT << describe(problem);
    lineEnd(err);
    err.flush();
}

}  // namespace

const std::string& Leaderboard::name(int place) const {
    assert(place >= 1 && place <= 5);
    return names_[place - 1];
}

std::int32_t Leaderboard::score(int place) const {
    assert(place >= 1 && place <= 5);
    return scores_[place - 1];
}

void Leaderboard::showRanking(std::ostream& out) {
    const ScoreFileRead file = readAt(findScoreFile(path_), limits_.fileBytes);
    sayLine(out, text::RANKING_RULE);
    sayLine(out, text::RANKING_TITLE);
    sayLine(out, text::RANKING_RULE);
    if (file.state != ScoreFileRead::State::Read) {
        sayLine(out, text::NO_RANKING);
        sayLine(out, text::RANKING_RULE);
        return;
    }
    load(file.contents);
    for (int i = 0; i < 5; ++i) {
        out << (i + 1) << '.' << shownName(names_[i]) << ' ' << scores_[i];
        lineEnd(out);
    }
    sayLine(out, text::RANKING_RULE);
}

void Leaderboard::load(const std::string& contents) {
    // A line at a time, so that a damaged line costs only its own place: every record on a line
    // of its own is read whatever stands on the lines before it.
    const std::string_view text(contents);
    std::size_t place = 0;
    for (std::size_t start = 0; start < text.size() && place < 5;) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (const std::optional<ScoreLine> record = readScoreLine(text.substr(start, end - start), limits_.nameBytes)) {
            names_[place] = record->name;
            if (record->score) scores_[place] = *record->score;
            ++place;
        }
        start = end + 1;
    }
    // Places the file has no line for keep their scores, with no name.
    for (; place < 5; ++place) names_[place].clear();
}

void Leaderboard::recordScore(const YourSide& you, std::istream& in, std::ostream& out, std::ostream& err) {
    const std::int32_t score = you.score();
    // The name is asked against the ranking just shown, before the lock is taken: the lock is
    // never held while the player types.
    std::optional<std::string> name;
    if (score > scores_[4]) {
        out << text::NAME_PROMPT;
        name = readWord(in, limits_.nameBytes);
    }
    // Other games may have written the file since it was shown: re-read it under the lock and
    // add the record to what is there now, so that no one's record is lost. A file that is there
    // and cannot be read holds records this table lacks: it is never replaced.
    const ScoreFileTarget target = findScoreFile(path_);
    std::optional<FileProblem> problem = target.problem;
    std::optional<ScoreFileLock> lock;  // in the folder of the file itself, where it is replaced
    if (!problem) lock.emplace(target.path, limits_.lockWait);
    if (lock && lock->state() == ScoreFileLock::State::Busy) {
        problem = FileProblem{FileProblem::Kind::LockBusy, 0};
    } else if (!problem) {
        const ScoreFileRead file = readScoreFile(target.path, limits_.fileBytes);
        if (file.state == ScoreFileRead::State::Read) load(file.contents);
        if (file.state == ScoreFileRead::State::Unreadable) problem = file.problem;
    }
    if (name) {
        if (!problem && score <= scores_[4]) return;  // no longer one of the five best
        names_[4] = *name;
        scores_[4] = score;
    }
    for (int i = 3; i >= 0; --i) {
        if (scores_[i] < scores_[i + 1]) {
            std::swap(names_[i], names_[i + 1]);
            std::swap(scores_[i], scores_[i + 1]);
        }
    }
    // A line that starts with the blank could not be read back; such a place is written, and
    // from now on held, as "NoName".
    std::string contents;
    for (int i = 0; i < 5; ++i) {
        if (names_[i].empty()) names_[i] = NO_NAME;
        contents += names_[i] + ' ' + std::to_string(scores_[i]) + '\n';
    }
    if (!problem) {
        // Under the lock no other writer has a temporary open, so any left is from a crash.
        if (lock->state() == ScoreFileLock::State::Held) removeLeftoverTemporaries(target.path);
        problem = replaceFile(target.path, contents);
    }
    // The player typed a name for this record: one that is not kept is never lost in silence.
    if (problem && name) tell(err, *problem);
}
