// Score.txt as the leaderboard keeps it. Found through the links a player may make to share one
// leaderboard; read a line at a time, whatever its size; and replaced whole, under a lock on
// the file itself, by a file of the game's own beside it, so that no record is lost, no
// other file is touched, and the new file keeps the old one's group, rights and, where the
// system allows, owner. Every system call goes through a FileSystem, so each rule here is
// tested with any call failing.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "leaderboard/file_problem.h"
#include "leaderboard/file_system.h"
#include "leaderboard/score_records.h"

struct ScoreFileTarget {
    std::string path;                    // the file itself: no link stands at this name
    std::optional<FileProblem> problem;  // set: the name must not be read or replaced
};

// Follows the links at `name` to the file they lead to (or to where it would be). As the kernel
// protects a shared sticky folder (such as /tmp), a link there that neither the player nor the
// folder's owner made is not followed (ForeignLink); nor is a chain of more than 40 links.
ScoreFileTarget findScoreFile(FileSystem& files, const std::string& name);

struct ScoreFileRead {
    enum class State {
        Read,        // `records` holds the file's records, five at most
        Missing,     // there is no such file
        Unreadable,  // something is there and could not be read: `problem` says why
    };
    State state = State::Missing;
    std::vector<ScoreLine> records;
    FileProblem problem;
};

// The records of the file `name` leads to. Only a regular file is read: a folder, FIFO,
// device or socket is Unreadable, as is a file the player may not read. A file that is there
// but cannot be read must never be replaced by a table that lacks its records.
ScoreFileRead readScoreFile(FileSystem& files, const std::string& name, std::size_t nameLimit);

// What a record makes of the file as it is now: the whole new contents, lines ending in "\n",
// or nothing to leave the file as it is.
using ScoreFileUpdate = std::function<std::optional<std::string>(const ScoreFileRead& now)>;

// Takes the lock on the file `name` leads to (creating an empty one first where there is none),
// waiting up to `lockWait` for another game to let go; reads it again; and, where `update`
// gives new contents, replaces it with them (line ends as the system has them). `update` is
// called at most once, and never for a file that cannot be read. A file the player may not
// write is not replaced, nor one whose group would lose its rights. Nothing on success; the
// problem otherwise, with the file as it was and nothing of the game's left beside it. The lock
// is let go before this returns.
std::optional<FileProblem> updateScoreFile(FileSystem& files, const std::string& name, std::size_t nameLimit,
                                           std::chrono::milliseconds lockWait, const ScoreFileUpdate& update);

// The one name a record written by `user` gives its temporary file beside `path`: only the
// game makes such a name, and only one game at a time, holding the lock, uses it. One that is
// there when a game comes to use it was left by a game that died writing: it is removed where
// it is a regular file with no other name, of that user's (of anyone's, where the user is one
// who gives files away, as root does); anything else there is left alone.
std::string temporaryNameOf(const std::string& path, const std::string& user);
