// How Score.txt's temporary files are named on every system: the file's own name, ".", and six
// letters or digits (mkstemp's pattern), so a temporary left by a crash is known anywhere.
#pragma once

#include <cstddef>
#include <string>

inline constexpr std::size_t TEMPORARY_UNIQUE_LENGTH = 6;

// Whether `name` (a bare file name) is one of the temporaries of the file named `base`.
inline bool isTemporaryOf(const std::string& name, const std::string& base) {
    if (name.size() != base.size() + 1 + TEMPORARY_UNIQUE_LENGTH ||
        name.compare(0, base.size(), base) != 0 || name[base.size()] != '.') {
        return false;
    }
    for (std::size_t i = base.size() + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}
