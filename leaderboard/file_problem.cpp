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
    }
    return systemMessage(problem.error);
}
