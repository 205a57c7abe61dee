#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "leaderboard/file_calls_windows.h"
#include "leaderboard/replace_file.h"
#include "tests/support/temp_dir.h"

namespace {

DWORD openHandles() {
    DWORD count = 0;
    GetProcessHandleCount(GetCurrentProcess(), &count);
    return count;
}

const std::string kOld = "old 50\r\nNoName 0\r\nNoName 0\r\nNoName 0\r\nNoName 0\r\n";
const std::string kNew = "new 60\nold 50\nNoName 0\nNoName 0\nNoName 0\n";

// The calls of a replace that fails at one step, as a full disk, a failing disk or a refused
// replace or move would fail it; the others are the system's.
FileCalls failing(const std::string& step) {
    FileCalls calls;
    if (step == "the first write") {
        calls.write = [](HANDLE, const void*, DWORD, DWORD*) {
            SetLastError(ERROR_DISK_FULL);
            return FALSE;
        };
    } else if (step == "a write halfway") {
        calls.write = [halfway = false](HANDLE file, const void* bytes, DWORD size, DWORD* written) mutable {
            if (halfway) {
                SetLastError(ERROR_DISK_FULL);
                return FALSE;
            }
            halfway = true;
            return WriteFile(file, bytes, size / 2, written, nullptr);
        };
    } else if (step == "the flush") {
        calls.flush = [](HANDLE) {
            SetLastError(ERROR_IO_DEVICE);
            return FALSE;
        };
    } else if (step == "the replace") {
        calls.replace = [](const wchar_t*, const wchar_t*) {
            SetLastError(ERROR_UNABLE_TO_REMOVE_REPLACED);  // held by another: waited out, then given up
            return FALSE;
        };
    } else if (step == "the move") {
        calls.move = [](const wchar_t*, const wchar_t*) {
            SetLastError(ERROR_NOT_SAME_DEVICE);
            return FALSE;
        };
    }
    return calls;
}

TEST(ReplaceFile, AReplaceThatFailsAtAnyStepLeavesTheOldFileAndNoTemporaryAndSaysWhy) {
    const struct {
        const char* step;
        DWORD error;  // what the player is told: the error of the step that failed
    } steps[] = {{"the first write", ERROR_DISK_FULL},
                 {"a write halfway", ERROR_DISK_FULL},
                 {"the flush", ERROR_IO_DEVICE},
                 {"the replace", ERROR_UNABLE_TO_REMOVE_REPLACED},
                 {"the move", ERROR_NOT_SAME_DEVICE}};
    for (const auto& [step, error] : steps) {
        TempDir dir;
        const bool oldFile = std::string(step) != "the move";  // a move puts a first file in place
        if (oldFile) dir.write("Score.txt", kOld);
        const DWORD handlesBefore = openHandles();
        const std::optional<FileProblem> problem = replaceFile(dir.file("Score.txt"), kNew, failing(step));
        EXPECT_EQ(openHandles(), handlesBefore) << "when " << step << " fails, a handle is left open";
        ASSERT_TRUE(problem) << step;
        EXPECT_EQ(problem->kind, FileProblem::Kind::System) << step;
        EXPECT_EQ(problem->error, static_cast<int>(error)) << step;
        if (oldFile) {
            EXPECT_EQ(dir.read("Score.txt"), kOld) << "when " << step << " fails, the player's records would be lost";
        } else {
            EXPECT_FALSE(dir.exists("Score.txt")) << step;
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), oldFile ? 1 : 0)
            << "when " << step << " fails, a temporary file would be left beside Score.txt";
    }
    TempDir dir;  // and through the same seam, with nothing failing, the file is replaced
    dir.write("Score.txt", kOld);
    EXPECT_EQ(replaceFile(dir.file("Score.txt"), kNew, failing("none")), std::nullopt);
    EXPECT_EQ(dir.read("Score.txt"), "new 60\r\nold 50\r\nNoName 0\r\nNoName 0\r\nNoName 0\r\n");
}

}  // namespace
