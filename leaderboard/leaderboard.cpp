#include "leaderboard/leaderboard.h"

#include <cassert>
#include <istream>
#include <new>
#include <ostream>
#include <utility>

#include "dialogue/lines.h"
#include "dialogue/reads.h"
#include "dialogue/texts.h"
#include "encoding/gbk_only.h"
#include "leaderboard/score_file.h"
#include "leaderboard/shown_name.h"

Leaderboard::Leaderboard(std::string path, ScoreFileLimits limits, FileSystem& files)
    : path_(std::move(path)), limits_(limits), files_(files) {
    for (std::string& name : names_) name = NO_NAME;
}

namespace {

void tell(std::ostream& err, const FileProblem& problem) {
    err << text::RECORD_NOT_KEPT;
    describe(err, problem);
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
    const ScoreFileRead file = readScoreFile(files_, path_, limits_.nameBytes);
    sayLine(out, text::RANKING_RULE);
    sayLine(out, text::RANKING_TITLE);
    sayLine(out, text::RANKING_RULE);
    if (file.state != ScoreFileRead::State::Read) {
        sayLine(out, text::NO_RANKING);
        sayLine(out, text::RANKING_RULE);
        return;
    }
    load(file.records);
    for (int i = 0; i < 5; ++i) {
        out << (i + 1) << '.' << shownName(names_[i]) << ' ' << scores_[i];
        lineEnd(out);
    }
    sayLine(out, text::RANKING_RULE);
}

void Leaderboard::load(const std::vector<ScoreLine>& records) {
    assert(records.size() <= 5);
    std::size_t place = 0;
    for (const ScoreLine& record : records) {
        names_[place] = record.name;
        if (record.score) scores_[place] = *record.score;
        ++place;
    }
    // Places the file has no line for keep their scores, with no name.
    for (; place < 5; ++place) names_[place].clear();
}

std::string Leaderboard::place(const std::optional<std::string>& name, std::int32_t score) {
    if (name) {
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
    std::string lines;
    for (int i = 0; i < 5; ++i) {
        if (names_[i].empty()) names_[i] = NO_NAME;
        lines += names_[i] + ' ' + std::to_string(scores_[i]) + '\n';
    }
    return lines;
}

void Leaderboard::recordScore(const YourSide& you, std::istream& in, std::ostream& out, std::ostream& err) {
    const std::int32_t score = you.score();
    const bool asked = score > scores_[4];
    std::optional<std::string> name;
    std::optional<FileProblem> problem;
    bool placed = false;
    // Why a named record no longer earns a place: better scores, or an equal one recorded first.
    std::optional<FileProblem::Kind> outranked;
    // The library's allocations are the only thing here that can throw: memory running out is
    // a record not kept, told like any other, never the end of the game.
    try {
        // The name is asked against the ranking just shown, before the lock is taken: the lock
        // is never held while the player types.
        if (asked) {
            out << text::NAME_PROMPT;
            // Whatever the input's encoding, or none, the file keeps GBK alone.
            name = gbkOnly(readWord(in, limits_.nameBytes));
        }
        // Other games may have written the file since it was shown: it is read again under the
        // lock and the record added to what is there now, so that no one's record is lost.
        problem = updateScoreFile(files_, path_, limits_.nameBytes, limits_.lockWait,
                                  [&](const ScoreFileRead& now) -> std::optional<std::string> {
                                      if (now.state == ScoreFileRead::State::Read) load(now.records);
                                      placed = true;
                                      if (name && score <= scores_[4]) {  // no longer one of the five best
                                          outranked = score == scores_[4] ? FileProblem::Kind::TiedOut
                                                                          : FileProblem::Kind::Outranked;
                                          return std::nullopt;
                                      }
                                      return place(name, score);
                                  });
        if (outranked) problem = FileProblem{*outranked, 0};
        // The file not reached: the table keeps the record until the file is next loaded.
        if (!placed) place(name, score);
    } catch (const std::bad_alloc&) {
        problem = FileProblem{FileProblem::Kind::OutOfMemory, 0};
    }
    // The player was asked for a name for this record: one that is not kept is never lost in
    // silence. Told once the lock is let go, so that a slow reader of `err` holds up no game.
    if (problem && asked) tell(err, *problem);
}
