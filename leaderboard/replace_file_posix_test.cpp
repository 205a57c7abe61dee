#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "leaderboard/file_calls_posix.h"
#include "leaderboard/replace_file.h"
#include "tests/support/descriptors_posix.h"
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

TEST(ReplaceFile, AReplaceThatFailsAtAnyStepLeavesTheOldFileAndNoTemporaryAndSaysWhy) {
    const struct {
        const char* step;
        int error;  // what the player is told: the errno of the step that failed
    } steps[] = {{"the first write", ENOSPC}, {"a write halfway", ENOSPC}, {"the sync", EIO}, {"the rename", EXDEV}};
    for (const auto& [step, error] : steps) {
        TempDir dir;
        dir.write("Score.txt", kOld);
        const int before = openDescriptors();
        const std::optional<FileProblem> problem = replaceFile(dir.file("Score.txt"), kNew, failing(step));
        EXPECT_EQ(openDescriptors(), before) << "when " << step << " fails, a descriptor is left open";
        ASSERT_TRUE(problem) << step;
        EXPECT_EQ(problem->kind, FileProblem::Kind::System) << step;
        EXPECT_EQ(problem->error, error) << step;
        EXPECT_EQ(dir.read("Score.txt"), kOld) << "when " << step << " fails, the player's records would be lost";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
            << "when " << step << " fails, a temporary file would be left beside Score.txt";
    }
    TempDir dir;  // and through the same seam, with nothing failing, the file is replaced
    dir.write("Score.txt", kOld);
    const int before = openDescriptors();
    EXPECT_EQ(replaceFile(dir.file("Score.txt"), kNew, failing("none")), std::nullopt);
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(dir.read("Score.txt"), kNew);
}

}  // namespace
