#include "leaderboard/file_problem.h"

#include "dialogue/texts.h"
#include "leaderboard/system_message.h"

std::string describe(const FileProblem& problem) {
    switch (problem.kind) {
        case FileProblem::Kind::System:
            return systemMessage(problem.error);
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
        case FileProblem::Kind::NameTaken:
            return text::NAME_TAKEN;
        case FileProblem::Kind::OutOfMemory:
            return text::OUT_OF_MEMORY;
    }
    return systemMessage(problem.error);
}
