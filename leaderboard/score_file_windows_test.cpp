// Score.txt on Windows: what other programs' handles, attributes and a lock that is not a file
// do to replacing it.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "leaderboard/leaderboard.h"
#include "leaderboard/score_file.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// "old" in Score.txt, held open as an ordinary C++ input stream does: reading and writing
// shared, deletion not.
HANDLE heldOldFile(const TempDir& dir) {
    dir.write("Score.txt", "old 1\r\n");
    // Without FILE_SHARE_DELETE, Windows refuses to rename or delete the file while this handle is
    // open. The caller owns the handle, and a failed open gives INVALID_HANDLE_VALUE, not null.
    return CreateFileA(dir.file("Score.txt").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Nothing returned means the update succeeded. The callback ignores what was read, so the outcome
// depends on the file's state and the 500 ms alone.
std::optional<FileProblem> record(const TempDir& dir, const std::string& contents) {
    return updateScoreFile(systemFileSystem(), dir.file("Score.txt"), NAME_MAX_BYTES, 500ms,
                           [&](const ScoreFileRead&) -> std::optional<std::string> { return contents; });
}

TEST(ScoreFileWindows, WaitsOutAnotherProgramsHandleForAWhile) {
    TempDir dir;
    const HANDLE held = heldOldFile(dir);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The handle goes after 300 ms, within the 500 ms that record() allows. The thread closes it,
    // so the test itself must not.
    std::thread letGo([held] {
        std::this_thread::sleep_for(300ms);
        CloseHandle(held);
    });
    EXPECT_EQ(record(dir, "new 2\n"), std::nullopt);
    // Joined before the thread object goes, as destroying a joinable thread ends the program; the
    // check above is an EXPECT so that this is reached even when it fails.
    letGo.join();
    // The contents were given with a bare LF and are expected in the file with CR LF.
    EXPECT_EQ(dir.read("Score.txt"), "new 2\r\n");
}

TEST(ScoreFileWindows, GivesUpOnAHandleThatStaysAndLeavesTheOldFile) {
    TempDir dir;
    const HANDLE held = heldOldFile(dir);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The handle is closed only after this returns, so it outlasts the whole 500 ms.
    EXPECT_NE(record(dir, "new 2\n"), std::nullopt);
    CloseHandle(held);
    EXPECT_EQ(dir.read("Score.txt"), "old 1\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary
}

TEST(ScoreFileWindows, KeepsTheAttributesOfTheOldFileAndLeavesAReadOnlyOneAlone) {
    TempDir dir;
    const std::string path = dir.file("Score.txt");
    dir.write("Score.txt", "old 1\r\n");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(record(dir, "new 2\n"), std::nullopt);
    EXPECT_EQ(dir.read("Score.txt"), "new 2\r\n");
    EXPECT_NE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);

    // This sets the whole attribute set, so the hidden flag from above goes and read-only is
    // tested by itself.
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_NE(record(dir, "newer 3\n"), std::nullopt);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(dir.read("Score.txt"), "new 2\r\n");
}

// Something at the lock's name that no game holds is not a lock: it is not waited for, and it
// stays as it was.
TEST(ScoreFileWindows, ALockThatIsNoGamesIsNotWaitedForAndLeftAlone) {
    struct {
        const char* what;
        void (*make)(const TempDir&);
    } const cases[] = {
        {"a folder", [](const TempDir& d) { std::filesystem::create_directory(d.path() / "Score.txt.reversi-lock"); }},
        {"a read-only file",
         [](const TempDir& d) {
             d.write("Score.txt.reversi-lock", "mine");
             SetFileAttributesA(d.file("Score.txt.reversi-lock").c_str(), FILE_ATTRIBUTE_READONLY);
         }},
        {"a file", [](const TempDir& d) { d.write("Score.txt.reversi-lock", "mine"); }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("Score.txt", "old 1\r\n");
        c.make(dir);
        // The update may wait 60 s, so returning within 30 s shows that it did not wait the time
        // out, with room left for a slow machine.
        const auto start = std::chrono::steady_clock::now();
        const std::optional<FileProblem> problem =
            updateScoreFile(systemFileSystem(), dir.file("Score.txt"), NAME_MAX_BYTES, 60s,
                            [](const ScoreFileRead&) -> std::optional<std::string> { return "new 2\n"; });
        EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << c.what << ": waited for";
        // An ASSERT, because the next line reads through `problem`.
        ASSERT_TRUE(problem) << c.what;
        EXPECT_EQ(problem->kind, FileProblem::Kind::NameTaken) << c.what;
        EXPECT_EQ(dir.read("Score.txt"), "old 1\r\n") << c.what;
        // Read-only is lifted so that the file can be deleted afterwards; the other two cases do
        // not need it.
        SetFileAttributesA(dir.file("Score.txt.reversi-lock").c_str(), FILE_ATTRIBUTE_NORMAL);
        // A lock that was removed is neither a file nor a folder, so it fails the check in the
        // else branch.
        if (std::filesystem::is_regular_file(dir.path() / "Score.txt.reversi-lock")) {
            EXPECT_EQ(dir.read("Score.txt.reversi-lock"), "mine") << c.what;
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Score.txt.reversi-lock")) << c.what;
        }
    }
}

}  // namespace
