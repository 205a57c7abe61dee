/*
 * Turns bytes that arrive in pieces of any size into score records, with a state machine that
 * keeps its place between calls. feed moves through the stages of a line one character at a time;
 * a line feed, or finish for an unended last line, closes it through endLine. That step stores the
 * record and resets the per-line state, so nothing carries over.
 */
#include "leaderboard/score_records.h"

#include <limits>

#include "encoding/gbk_only.h"

namespace {

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Past 2^31 no 32-bit number is left; stopping the sum there keeps it small however many
// digits follow.
constexpr std::int64_t kPastAny = std::int64_t{1} << 31;

}  // namespace

ScoreRecordReader::ScoreRecordReader(std::size_t nameLimit) : nameLimit_(nameLimit) {}

bool ScoreRecordReader::feed(std::string_view bytes) {
    for (const char c : bytes) {
        if (done_) return false;
        if (c == '\n') {
            endLine();
            continue;
        }
        switch (at_) {
            case At::LineStart:
                if (isWhiteSpace(c)) break;
                at_ = At::Name;
                [[fallthrough]];
            case At::Name:
                if (isWhiteSpace(c)) {
                    endName();
                    at_ = At::BeforeScore;
                } else if (name_.size() < nameLimit_) {
                    name_ += c;
                } else {
                    nameCut_ = true;
                }
                break;
            case At::BeforeScore:
                if (isWhiteSpace(c)) break;
                if (c == '-' || c == '+') {
                    negative_ = c == '-';
                    at_ = At::Sign;
                    break;
                }
                // An unsigned word enters the Sign stage with this same character: a digit starts
                // the number, while "abc" ends it at once without a score.
                at_ = At::Sign;
                [[fallthrough]];
            case At::Sign:
            case At::Digits:
                if (!isDigit(c)) {
                    endNumber();
                    break;
                }
                at_ = At::Digits;
                if (!tooLarge_) {
                    value_ = value_ * 10 + (c - '0');
                    // 2^31 itself must pass here, since with a minus it is the smallest 32-bit
                    // value.
                    tooLarge_ = value_ > kPastAny;
                }
                break;
            case At::Rest:
                break;
        }
    }
    return !done_;
}

void ScoreRecordReader::finish() {
    if (!done_) endLine();
}

void ScoreRecordReader::endNumber() {
    if (at_ == At::Digits && !tooLarge_) {
        const std::int64_t value = negative_ ? -value_ : value_;
        // "-2147483648" is kept; "2147483648" got past the digit loop but fails here, so score_
        // stays empty.
        if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
            score_ = static_cast<std::int32_t>(value);
        }
    }
    at_ = At::Rest;
}

void ScoreRecordReader::endName() {
    // A character the limit went through is dropped whole.
    if (nameCut_) name_.resize(wholeGbCharacters(name_));
    nameCut_ = false;
}

void ScoreRecordReader::endLine() {
    // A line counts once a character that is not white space came, whatever the name limit.
    if (at_ == At::Name) endName();
    // A number that runs up to the line's end had no later character to end it.
    if (at_ == At::Sign || at_ == At::Digits) endNumber();
    if (at_ != At::LineStart) records_.push_back(ScoreLine{std::move(name_), score_});
    // A moved-from string has unspecified contents, so it is emptied explicitly.
    name_.clear();
    score_.reset();
    negative_ = false;
    tooLarge_ = false;
    value_ = 0;
    at_ = At::LineStart;
    done_ = records_.size() == RECORDS;
}
