// What the start-up question writes to a terminal and what its answers mean, the same on every
// system that has one (POSIX terminals; MSYS2 and Cygwin terminals on Windows). It is asked in
// rounds, each written in one piece that leaves nothing behind: the cursor saved, its position
// asked for, a character written, the position asked again, the cursor put back and the line
// erased from there. A terminal answers in the order it was asked, at the place each request
// stands in what it draws, so the answers measure the character however late they come. The
// character is ● in the locale's encoding; where the locale names no codeset, ä (in UTF-8)
// comes first, and ● follows in a second round in the encoding ä showed, so that its width is
// measured as the terminal will get the game's text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/encoding_mode.h"
#include "terminal/answers/cursor_report.h"
#include "terminal/speech/decision.h"

struct Question {
    std::string text;  // to write, in one piece
    int answers;       // cursor reports it asks for
};

// What the answers that came (in order, perhaps fewer than asked for) tell. `locale` Unnamed
// becomes Utf8 when ä moved the cursor one column, Gbk otherwise (also when it left its line).
Decision decide(Encoding locale, const std::vector<CursorPosition>& answers);

// The question as it goes: the rounds asked, the answers taken, what they decide so far.
class StartupQuestion {
public:
    explicit StartupQuestion(Encoding locale = Encoding::Unnamed) : locale_(locale) {}

    // The first round, to be asked once.
    Question firstRound();

    // Takes the next answer, in order. Returns the round to ask next when this answer completes
    // one that calls for another.
    std::optional<Question> take(const CursorPosition& answer);

    // Answers asked for and not come yet.
    int owed() const { return asked_ - static_cast<int>(answers_.size()); }

    // What the answers so far decide; the locale's own guess before any came.
    Decision decision() const { return decide(locale_, answers_); }

private:
    Encoding locale_;
    std::vector<CursorPosition> answers_;
    int asked_ = 0;
};

// Asks `question` from its first round on through the platform's `ask`, which writes a round
// (after telling whoever takes the answers out of the input how many more are owed), and
// `await`, which reads until `count` more answers are in or the one wait for them all is over
// and returns those that came. Stops when every round is answered or an await brings fewer than
// it was asked for; what is still owed may come later.
void askInRounds(StartupQuestion& question, const std::function<void(const Question&)>& ask,
                 const std::function<std::vector<CursorPosition>(int count)>& await);
