// Test helper: the seeds a randomized test runs, `count` fresh ones, or the one named by the
// environment variable `replay`, so that a failure printed with its seed can be run again.
#pragma once

#include <cstdlib>
#include <random>
#include <vector>

inline std::vector<unsigned> seedsToRun(const char* replay, int count) {
    if (const char* seed = std::getenv(replay)) return {static_cast<unsigned>(std::strtoul(seed, nullptr, 10))};
    std::random_device random;
    std::vector<unsigned> seeds;
    for (int i = 0; i < count; ++i) seeds.push_back(random());
    return seeds;
}
