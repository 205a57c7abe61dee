// Where Score.txt's records live. A player may make Score.txt a link to share one leaderboard
// between folders: the records are then the file the link leads to (through a chain of links),
// which a record replaces in its own folder, leaving the link as it is. A link that leads
// nowhere leads to where its file would be.
#pragma once

#include <optional>
#include <string>

#include "leaderboard/file_problem.h"

struct ScoreFileTarget {
    std::string path;                    // the file itself: no link stands at this name
    std::optional<FileProblem> problem;  // set: the name must not be read or replaced
};

// Follows the links at `name`. As the kernel protects a shared sticky folder (such as /tmp),
// a link there that neither the player nor the folder's owner made is not followed
// (ForeignLink); nor is a chain of more than 40 links (too many levels, as the system says).
// On Windows a file that exists is taken to its final path, which the system gives with every
// link followed (and no sticky folders); a link that leads to no file is refused (the system's
// error), as its target cannot be named and replacing it would lose the link.
ScoreFileTarget findScoreFile(const std::string& name);
