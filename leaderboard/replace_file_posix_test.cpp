#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "leaderboard/file_calls_posix.h"
#include "leaderboard/replace_file.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kOld = "old 50\nNoName 0\nNoName 0\nNoName 0\nNoName 0\n";
const std::string kNew = "new 60\nold 50\nNoName 0\nNoName 0\nNoName 0\n";

// The calls of a replace that fails at one step, as a full disk, a failing disk or a refused
// rename would fail it; the others are the system's.
FileCalls failing(const std::string& step) {
    FileCalls calls;
    if (step == "the first write") {
        calls.write = [](int, const void*, std::size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        };
    } else if (step == "a write halfway") {
        calls.write = [written = std::size_t{0}](int fd, const void* bytes, std::size_t size) mutable -> ssize_t {
            if (written > 0) {
                errno = ENOSPC;
                return -1;
            }
            written = size / 2;
            return ::write(fd, bytes, written);
        };
    } else if (step == "the sync") {
        calls.fsync = [](int) {
            errno = EIO;
            return -1;
        };
    } else if (step == "the rename") {
        calls.rename = [](const char*, const char*) {
            errno = EXDEV;
            return -1;
        };
    }
    return calls;
}

TEST(ReplaceFile, AReplaceThatFailsAtAnyStepLeavesTheOldFileAndNoTemporary) {
    for (const char* step : {"the first write", "a write halfway", "the sync", "the rename"}) {
        TempDir dir;
        dir.write("Score.txt", kOld);
        EXPECT_FALSE(replaceFile(dir.file("Score.txt"), kNew, failing(step))) << step;
        EXPECT_EQ(dir.read("Score.txt"), kOld) << "when " << step << " fails, the player's records would be lost";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
            << "when " << step << " fails, a temporary file would be left beside Score.txt";
    }
    TempDir dir;  // and through the same seam, with nothing failing, the file is replaced
    dir.write("Score.txt", kOld);
    EXPECT_TRUE(replaceFile(dir.file("Score.txt"), kNew, failing("none")));
    EXPECT_EQ(dir.read("Score.txt"), kNew);
}

}  // namespace
