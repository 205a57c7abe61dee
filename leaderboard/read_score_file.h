// Reading Score.txt whatever stands at its name. Only a regular file, or a link to one, is read;
// opening it never waits (a FIFO without a writer, say), and at most a bounded prefix is taken,
// so a damaged, huge or endless file costs bounded time and memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Far beyond any real table (five short lines): a longer file reads as this much of its start.
inline constexpr std::size_t SCORE_FILE_READ_LIMIT = 1024 * 1024;

// The first `limit` bytes of `path` (all of it when shorter), as bytes, so CR LF and LF files
// read alike. Nothing when it is missing, cannot be opened or read, or is not a regular file (a
// directory, a FIFO, a device, a socket).
std::optional<std::string> readScoreFile(const std::string& path,
                                         std::size_t limit = SCORE_FILE_READ_LIMIT);
