// Test helper: how many descriptors this process has open, so that a test can see that code
// which fails halfway leaves none behind.
#pragma once

#include <filesystem>
#include <iterator>

inline int openDescriptors() {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}
