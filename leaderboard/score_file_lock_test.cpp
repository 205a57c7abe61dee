/*
 * Checks the three states a lock can end in, with locks made in one process: held, busy while
 * another object has the folder, and unavailable.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "leaderboard/score_file_lock.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using State = ScoreFileLock::State;

TEST(ScoreFileLock, OneHolderPerFolderUntilItLetsGo) {
    TempDir dir;
    TempDir other;
    const std::string score = dir.file("Score.txt");
    {
        const ScoreFileLock first(score);
        ASSERT_EQ(first.state(), State::Held);
        const auto start = std::chrono::steady_clock::now();
        // On POSIX, flock ties the lock to each separate open of the folder, so a second object
        // conflicts even within one process.
        EXPECT_EQ(ScoreFileLock(score, 100ms).state(), State::Busy);
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, 100ms);
        EXPECT_EQ(ScoreFileLock(other.file("Score.txt"), 0ms).state(), State::Held);
    }
    // With no wait, this succeeds only if leaving the block released the first lock.
    EXPECT_EQ(ScoreFileLock(score, 0ms).state(), State::Held);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);  // no file
}

TEST(ScoreFileLock, AFolderThatCannotBeOpenedCannotBeLocked) {
    TempDir dir;
    EXPECT_EQ(ScoreFileLock(dir.file("missing/Score.txt"), 0ms).state(), State::Unavailable);
}

}  // namespace
