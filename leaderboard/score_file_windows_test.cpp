// Score.txt on Windows: what other programs' handles, attributes and a lock file that is not a
// file do to replacing it.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "leaderboard/replace_file.h"
#include "leaderboard/score_file_lock.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// "old" in Score.txt, held open as an ordinary C++ input stream does: reading and writing
// shared, deletion not.
HANDLE heldOldFile(const TempDir& dir) {
    dir.write("Score.txt", "old\r\n");
    return CreateFileA(dir.file("Score.txt").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(ReplaceFileWindows, WaitsOutAnotherProgramsHandleForAWhile) {
    TempDir dir;
    const std::string path = dir.file("Score.txt");
    const HANDLE held = heldOldFile(dir);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread letGo([held] {
        std::this_thread::sleep_for(300ms);
        CloseHandle(held);
    });
    EXPECT_EQ(replaceFile(path, "new\n"), std::nullopt);
    letGo.join();
    EXPECT_EQ(dir.read("Score.txt"), "new\r\n");
}

TEST(ReplaceFileWindows, GivesUpOnAHandleThatStaysAndLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("Score.txt");
    const HANDLE held = heldOldFile(dir);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_NE(replaceFile(path, "new\n"), std::nullopt);
    CloseHandle(held);
    EXPECT_EQ(dir.read("Score.txt"), "old\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary
}

TEST(ReplaceFileWindows, KeepsTheAttributesOfTheOldFileAndLeavesAReadOnlyOneAlone) {
    TempDir dir;
    const std::string path = dir.file("Score.txt");
    dir.write("Score.txt", "old\r\n");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(replaceFile(path, "new\n"), std::nullopt);
    EXPECT_EQ(dir.read("Score.txt"), "new\r\n");
    EXPECT_NE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);

    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_NE(replaceFile(path, "newer\n"), std::nullopt);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(dir.read("Score.txt"), "new\r\n");
}

TEST(ScoreFileLockWindows, ALockFileThatIsNoFileCannotBeTakenAndIsNotWaitedFor) {
    TempDir dir;
    const std::string score = dir.file("Score.txt");
    std::filesystem::create_directory(dir.path() / "Score.txt.lock");
    EXPECT_EQ(ScoreFileLock(score, 60s).state(), ScoreFileLock::State::Unavailable);
    std::filesystem::remove(dir.path() / "Score.txt.lock");

    dir.write("Score.txt.lock", "");
    ASSERT_TRUE(SetFileAttributesA(dir.file("Score.txt.lock").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(ScoreFileLock(score, 60s).state(), ScoreFileLock::State::Unavailable);
    SetFileAttributesA(dir.file("Score.txt.lock").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
