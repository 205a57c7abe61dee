#include <gtest/gtest.h>

#include <filesystem>

#include "leaderboard/read_score_file.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ReadScoreFile, TakesAtMostTheLimitAsBytes) {
    TempDir dir;
    const std::string contents("ab 1\r\n\0x 2", 10);  // a NUL byte is a byte like any other
    dir.write("Score.txt", contents);
    for (const std::size_t limit : {0, 1, 5, 9, 10, 11, 100}) {
        const ScoreFileRead read = readScoreFile(dir.file("Score.txt"), limit);
        EXPECT_EQ(read.state, ScoreFileRead::State::Read) << limit;
        EXPECT_EQ(read.contents, contents.substr(0, limit)) << limit;
    }
}

// No file may be replaced by a new one; a folder is something there that cannot be read, which
// must never be replaced.
TEST(ReadScoreFile, AMissingFileIsMissingAndAFolderUnreadable) {
    TempDir dir;
    EXPECT_EQ(readScoreFile(dir.file("Score.txt")).state, ScoreFileRead::State::Missing);
    std::filesystem::create_directory(dir.path() / "Score.txt");
    EXPECT_EQ(readScoreFile(dir.file("Score.txt")).state, ScoreFileRead::State::Unreadable);
}

}  // namespace
