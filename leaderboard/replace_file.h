// Replacing a small file so that it is never left half-written: the new contents go to a
// temporary file beside it, which is flushed to disk and then renamed over the old one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "leaderboard/file_problem.h"

// Puts exactly `contents` at `path`, a text whose lines end in "\n" (written as CR LF on
// Windows, as text-mode files are there); nothing on success. Only a regular file is replaced:
// a directory, FIFO, device or socket there, or a link (findScoreFile follows links first), is
// left alone (NotARegularFile). On a problem `path` is exactly as it was, no temporary file is
// left behind and nothing stays open. A new file gets the permissions a plain create would
// give; a replaced one keeps its own.
std::optional<FileProblem> replaceFile(const std::string& path, std::string_view contents);

// The folder that holds `path` ("." for a bare file name).
std::string directoryOf(const std::string& path);

// Removes the temporary files that replaceFile(path, ...) leaves only when its process dies in
// the middle: files beside `path` named as its temporaries are (`path` + "." + six letters or
// digits). Nothing else is touched. Call it only while no other writer of `path` can be at
// work (under ScoreFileLock), or it could take a live writer's file away.
void removeLeftoverTemporaries(const std::string& path);
