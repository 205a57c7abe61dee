/*
 * Turns a FileProblem into the line the player reads: describe() asks wordsFor() for a fixed text
 * and, where there is none, has the system's message for the error number written instead.
 */
#include "leaderboard/file_problem.h"

#include <ostream>

#include "dialogue/texts.h"
#include "leaderboard/system_message.h"

namespace {

// Null means there is no fixed text and `error` must be told; for the other kinds describe()
// leaves `error` unread.
const char* wordsFor(FileProblem::Kind kind) {
    // No default case, so compilers that check enum switches can point out a kind added without
    // words here.
    switch (kind) {
        case FileProblem::Kind::System:
            return nullptr;
        case FileProblem::Kind::NotARegularFile:
            return text::NOT_A_REGULAR_FILE;
        case FileProblem::Kind::LockBusy:
            return text::LOCK_BUSY;
        case FileProblem::Kind::ForeignLink:
            return text::FOREIGN_LINK;
        case FileProblem::Kind::Outranked:
            return text::OUTRANKED;
        case FileProblem::Kind::TiedOut:
            return text::TIED_OUT;
        case FileProblem::Kind::GroupNotKept:
            return text::GROUP_NOT_KEPT;
        case FileProblem::Kind::AttributesNotKept:
            return text::ATTRIBUTES_NOT_KEPT;
        case FileProblem::Kind::OwnersRightsNotKept:
            return text::OWNERS_RIGHTS_NOT_KEPT;
        case FileProblem::Kind::NameTaken:
            return text::NAME_TAKEN;
        case FileProblem::Kind::OutOfMemory:
            return text::OUT_OF_MEMORY;
    }
    return nullptr;
}

}  // namespace

void describe(std::ostream& out, const FileProblem& problem) {
    if (const char* words = wordsFor(problem.kind)) {
        out << words;
    } else {
        writeSystemMessage(out, problem.error);
    }
}
