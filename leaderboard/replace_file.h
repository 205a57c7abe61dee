// Replacing a small file so that it is never left half-written: the new contents go to a
// temporary file beside it, which is flushed to disk and then renamed over the old one.
#pragma once

#include <string>
#include <string_view>

// True when `path` now holds exactly `contents`. On false, `path` is exactly as it was and no
// temporary file is left behind. A new file gets the permissions a plain create would give; a
// replaced one keeps its own.
bool replaceFile(const std::string& path, std::string_view contents);
