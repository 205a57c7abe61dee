// Reading Score.txt whatever stands at its name. Only a regular file is read; opening it never
// waits (a FIFO without a writer, say), and at most a bounded prefix is taken, so a damaged,
// huge or endless file costs bounded time and memory. A file that is there but cannot be read
// is told apart from no file at all: it must never be replaced by a table that lacks its
// records.
#pragma once

#include <cstddef>
#include <string>

#include "leaderboard/file_problem.h"

// Far beyond any real table (five short lines): a longer file reads as this much of its start.
inline constexpr std::size_t SCORE_FILE_READ_LIMIT = 1024 * 1024;

struct ScoreFileRead {
    enum class State {
        Read,        // `contents` holds the file's first bytes
        Missing,     // there is no such file
        Unreadable,  // something is there and could not be read: `problem` says why
    };
    State state = State::Missing;
    std::string contents;
    FileProblem problem;

    static ScoreFileRead unreadable(FileProblem why) {
        ScoreFileRead read;
        read.state = State::Unreadable;
        read.problem = why;
        return read;
    }
};

// The first `limit` bytes of the file at `path` (all of it when shorter), as bytes, so CR LF
// and LF files read alike. A link at `path` itself is not followed (findScoreFile follows
// links first): on POSIX it reads as Unreadable. A directory, FIFO, device or socket is
// Unreadable too.
ScoreFileRead readScoreFile(const std::string& path, std::size_t limit = SCORE_FILE_READ_LIMIT);
