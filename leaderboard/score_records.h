// The records of Score.txt, read from its bytes as they come, a line at a time, in memory
// bounded by the longest name kept: whatever is wrong with one line (a damaged score, a name of
// two words, a line of megabytes) never moves or alters a record on another line, and a file of
// any size is read until its five records are found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ScoreLine {
    std::string name;                   // the line's first word, at most the limit's bytes of it,
                                        // cut between two characters
    std::optional<std::int32_t> score;  // none: the place keeps the score it had
};

// Each line (up to LF) that is not blank is the next record: its first word the name; the next
// word, where it begins with a whole decimal number that fits 32 bits (a sign, then at least one
// digit, every leading digit counted), the score. The rest of the line is ignored. White space
// is the blank, tab, CR, VT and FF. A line of nothing but white space takes no place.
class ScoreRecordReader {
public:
    static constexpr std::size_t RECORDS = 5;

    // Of a name, `nameLimit` bytes are kept; the rest of the word is read and dropped.
    explicit ScoreRecordReader(std::size_t nameLimit);

    // Takes the file's next bytes. False once all RECORDS records are read: nothing after them
    // matters.
    bool feed(std::string_view bytes);
    // The file has ended: a last line without its LF counts as well.
    void finish();

    const std::vector<ScoreLine>& records() const { return records_; }

private:
    enum class At {
        LineStart,    // blanks before the name
        Name,         // in the first word
        BeforeScore,  // blanks after it
        Sign,         // a sign was read, no digit yet
        Digits,       // in the number
        Rest,         // the rest of the line, ignored
    };

    // The name ends: one cut at the limit loses the character the cut went through.
    void endName();
    // The score word ends: its number, where it has one that fits, is the line's score.
    void endNumber();
    void endLine();

    std::size_t nameLimit_;
    std::vector<ScoreLine> records_;
    At at_ = At::LineStart;
    std::string name_;
    bool nameCut_ = false;
    bool negative_ = false;
    bool tooLarge_ = false;
    std::int64_t value_ = 0;
    std::optional<std::int32_t> score_;
    bool done_ = false;
};
