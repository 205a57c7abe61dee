// What stands at Score.txt's name on Windows, as far as wine can make it: what the ranking
// shows, what the file holds afterwards, and what the player is told of a record not kept.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "leaderboard/leaderboard.h"
#include "leaderboard/system_message.h"
#include "tests/support/gbk.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

const std::string kRule = "---------------------------\n";
const std::string kNoRanking = kRule + gbk("当前排行: ") + "\n" + kRule + gbk("当前没有排行") + "\n" + kRule;
const std::string kFive = "A 50\r\nB 40\r\nC 30\r\nD 20\r\nE 10\r\n";
const std::string kFiveShown = kRule + gbk("当前排行: ") + "\n" + kRule + "1.A 50\n2.B 40\n3.C 30\n4.D 20\n5.E 10\n" + kRule;
const std::string kNotKept = gbk("新记录未能存入 Score.txt：");
const std::string kSystemSays = "the system's message";  // any one line the system gives

// A handle that another program keeps open, as an editor or a scanner may, sharing nothing.
struct Held {
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~Held() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};

struct State {
    const char* name;
    std::function<void(const TempDir&, Held&)> make;
    std::string shown;
    std::string told;  // the reason after "not kept"; kSystemSays for any of the system's; "" for nothing
    std::optional<std::string> recordsAfter;  // what Score.txt holds afterwards; none: no file there
};

void PrintTo(const State& state, std::ostream* os) { *os << state.name; }

class ScoreFileStatesWindows : public ::testing::TestWithParam<State> {};

TEST_P(ScoreFileStatesWindows, TheRankingTheRecordsAndWhatThePlayerIsTold) {
    const State& state = GetParam();
    TempDir dir;
    std::optional<std::string> after;
    std::map<std::string, std::string> others;
    {
        Held held;
        state.make(dir, held);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            // A lock another game holds goes with that game, not this one.
            const bool heldLock = name == "Score.txt.reversi-lock" && held.handle != INVALID_HANDLE_VALUE;
            if (name != "Score.txt" && !heldLock) others[name] = dir.read(name);
        }
        ScoreFileLimits limits;
        limits.lockWait = 200ms;
        Leaderboard board(dir.file("Score.txt"), limits);
        std::ostringstream screen;
        board.showRanking(screen);
        EXPECT_EQ(screen.str(), state.shown);
        YourSide you;
        you.addScore(35);
        std::istringstream in("Bob\n");
        std::ostringstream prompt;
        std::ostringstream told;
        board.recordScore(you, in, prompt, told);
        if (state.told.empty()) {
            EXPECT_EQ(told.str(), "");
        } else if (state.told == kSystemSays) {
            const std::string line = told.str();
            ASSERT_GT(line.size(), kNotKept.size() + 1) << line;
            EXPECT_EQ(line.substr(0, kNotKept.size()), kNotKept);
            EXPECT_EQ(line.find_first_of("\r\n"), line.size() - 1) << "one line: " << line;
        } else {
            EXPECT_EQ(told.str(), kNotKept + state.told + "\n");
        }
    }
    SetFileAttributesA(dir.file("Score.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    if (state.recordsAfter) {
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "Score.txt"));
        EXPECT_EQ(dir.read("Score.txt"), *state.recordsAfter);
    } else {
        EXPECT_FALSE(std::filesystem::is_regular_file(dir.path() / "Score.txt"));
    }
    std::map<std::string, std::string> othersAfter;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name != "Score.txt") othersAfter[name] = dir.read(name);
    }
    EXPECT_EQ(othersAfter, others) << "something beside Score.txt was made, changed or removed";
}

INSTANTIATE_TEST_SUITE_P(
    Leaderboard, ScoreFileStatesWindows,
    ::testing::Values(
        State{"RegularFile", [](const TempDir& d, Held&) { d.write("Score.txt", kFive); }, kFiveShown, "",
              "A 50\r\nB 40\r\nBob 35\r\nC 30\r\nD 20\r\n"},
        State{"Folder", [](const TempDir& d, Held&) { std::filesystem::create_directory(d.path() / "Score.txt"); },
              kNoRanking, gbk("不是普通文件"), std::nullopt},
        State{"ReadOnlyFile",
              [](const TempDir& d, Held&) {
                  d.write("Score.txt", kFive);
                  SetFileAttributesA(d.file("Score.txt").c_str(), FILE_ATTRIBUTE_READONLY);
              },
              kFiveShown, kSystemSays, kFive},
        // Open in another program that shares nothing: it cannot be read, so it is not replaced.
        State{"HeldWithoutSharing",
              [](const TempDir& d, Held& held) {
                  d.write("Score.txt", kFive);
                  held.handle = CreateFileA(d.file("Score.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
              },
              kNoRanking, kSystemSays, kFive},
        State{"LockHeldByAnotherGame",
              [](const TempDir& d, Held& held) {
                  d.write("Score.txt", kFive);
                  held.handle = CreateFileA(d.file("Score.txt.reversi-lock").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                            nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
              },
              kFiveShown, gbk("被另一个游戏占用太久"), kFive},
        // The player's own files beside Score.txt, named as the game's temporaries or lock
        // once were, stay as they are.
        State{"PlayersFilesBeside",
              [](const TempDir& d, Held&) {
                  d.write("Score.txt", kFive);
                  for (const char* name : {"Score.txt.lock", "Score.txt.backup", "Score.txt.a1B2c3"}) {
                      d.write(name, "the player's");
                  }
              },
              kFiveShown, "", "A 50\r\nB 40\r\nBob 35\r\nC 30\r\nD 20\r\n"},
        // A file of the player's at the lock's name is no lock: it is neither waited for nor
        // deleted, and the record is told.
        State{"PlayersFileAtTheLocksName",
              [](const TempDir& d, Held&) {
                  d.write("Score.txt", kFive);
                  d.write("Score.txt.reversi-lock", "the player's");
              },
              kFiveShown, gbk("游戏要用的文件名已被别的文件占用"), kFive}),
    [](const ::testing::TestParamInfo<State>& info) { return std::string(info.param.name); });

std::string systemMessage(int error) {
    std::ostringstream words;
    writeSystemMessage(words, error);
    return words.str();
}

TEST(SystemMessageWindows, OneLineInTheSystemsWords) {
    const std::string denied = systemMessage(ERROR_ACCESS_DENIED);
    EXPECT_FALSE(denied.empty());
    EXPECT_EQ(denied.find_first_of("\r\n"), std::string::npos) << denied;
    EXPECT_EQ(systemMessage(0x2FFFFFFF), "error 805306367") << "an error the system has no words for";
}

}  // namespace
