// Replacing Score.txt with any one of the system's calls failing, another game at work at any
// step, and leftovers of dead games beside it: the file is always the old table or the new one,
// a failure is the failing call's own, and nothing of the game's stays open or beside the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "leaderboard/leaderboard.h"
#include "leaderboard/score_file.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/gbk.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Call = FaultyFileSystem::Call;

const std::string kOld = "old 50\nNoName 0\nNoName 0\nNoName 0\nNoName 0\n";
const std::string kNew = "new 60\nold 50\nNoName 0\nNoName 0\nNoName 0\n";
const std::string kNewAlone = "new 60\nNoName 0\nNoName 0\nNoName 0\nNoName 0\n";
const std::string kNotKept = gbk("新记录未能存入 Score.txt：");
// A failure no system gives, so that where the player hears of it, it is surely the injected one.
const FileProblem kInjected{FileProblem::Kind::System, 4242};

FileFailure injected(FileFailure::Because because = FileFailure::Because::Other) { return {because, kInjected}; }

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The record "new 60" against the file as it is now, as the leaderboard makes it.
std::optional<FileProblem> recordNew(FileSystem& files, const TempDir& dir, std::chrono::milliseconds wait = 200ms) {
    return updateScoreFile(files, dir.file("Score.txt"), NAME_MAX_BYTES, wait,
                           [](const ScoreFileRead& now) -> std::optional<std::string> {
                               std::string lines = "new 60\n";
                               std::size_t places = 1;
                               for (const ScoreLine& record : now.records) {
                                   if (places == 5) break;
                                   lines += record.name + " " + std::to_string(record.score.value_or(0)) + "\n";
                                   ++places;
                               }
                               for (; places < 5; ++places) lines += "NoName 0\n";
                               return lines;
                           });
}

bool isInjected(const std::optional<FileProblem>& problem) {
    return problem && problem->kind == kInjected.kind && problem->error == kInjected.error;
}

struct Start {
    const char* name;
    std::optional<std::string> file;  // none: no Score.txt
    std::string after;                // what a kept record leaves
};

// Each call of a record made to fail in turn, with the file there and without it.
TEST(ScoreFileFaults, EveryFailingCallLeavesTheOldFileOrTheNewAndIsTheOneTold) {
    // Calls whose failure the record goes on without: the name looked at before any link is
    // followed (the open finds out), the close of the file read, the group where it has no
    // right others lack.
    const std::set<std::pair<Call, int>> goesOn = {{Call::LookAt, 1}, {Call::Close, 1}, {Call::SetGroup, 1}};
    for (const Start& start : {Start{"a file", kOld, kNew}, Start{"no file", std::nullopt, kNewAlone}}) {
        FaultyFileSystem clean;
        {
            TempDir dir;
            if (start.file) dir.write("Score.txt", asTextFile(*start.file));
            ASSERT_EQ(recordNew(clean, dir), std::nullopt);
            ASSERT_EQ(dir.read("Score.txt"), asTextFile(start.after)) << start.name;
        }
        for (const Call call : FaultyFileSystem::ALL_CALLS) {
            for (int nth = 1; nth <= clean.count(call); ++nth) {
                if (call == Call::Unlock || call == Call::SyncFolder) continue;  // they cannot fail
                const std::string what = std::string(start.name) + ", " + FaultyFileSystem::nameOf(call) + " #" +
                                         std::to_string(nth) + " failing";
                TempDir dir;
                if (start.file) dir.write("Score.txt", asTextFile(*start.file));
                FaultyFileSystem files;
                files.failAt(call, nth, injected());
                const std::optional<FileProblem> problem = recordNew(files, dir);
                EXPECT_EQ(files.stillOpen(), 0u) << what;
                if (goesOn.count({call, nth}) != 0) {
                    EXPECT_EQ(problem, std::nullopt) << what;
                    EXPECT_EQ(dir.read("Score.txt"), asTextFile(start.after)) << what;
                    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"Score.txt"}) << what;
                    continue;
                }
                // Attributes not kept are told in the game's own words: the call's would not say what was lost.
                if (call == Call::SetAttributes) {
                    EXPECT_TRUE(problem && problem->kind == FileProblem::Kind::AttributesNotKept) << what;
                } else {
                    EXPECT_TRUE(isInjected(problem)) << what;
                }
                if (start.file) {
                    EXPECT_EQ(dir.read("Score.txt"), asTextFile(*start.file)) << what;
                    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"Score.txt"}) << what;
                } else {
                    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{}) << what;
                }
            }
        }
    }
}

TEST(ScoreFileLock, ABusyLockIsWaitedForThenGivenUpWithTheFileAsItWas) {
    TempDir dir;
    dir.write("Score.txt", asTextFile(kOld));
    {
        FaultyFileSystem files;  // busy twice, then free
        files.failAt(Call::Lock, 1, injected(FileFailure::Because::Busy));
        files.failAt(Call::Lock, 2, injected(FileFailure::Because::Busy));
        EXPECT_EQ(recordNew(files, dir), std::nullopt);
        EXPECT_EQ(files.count(Call::Lock), 3);
        EXPECT_EQ(dir.read("Score.txt"), asTextFile(kNew));
    }
    dir.write("Score.txt", asTextFile(kOld));
    FaultyFileSystem files;  // busy for good
    for (int nth = 1; nth <= 1000; ++nth) files.failAt(Call::Lock, nth, injected(FileFailure::Because::Busy));
    const auto start = std::chrono::steady_clock::now();
    const std::optional<FileProblem> problem = recordNew(files, dir, 100ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, FileProblem::Kind::LockBusy);
    EXPECT_EQ(dir.read("Score.txt"), asTextFile(kOld));
    EXPECT_EQ(files.stillOpen(), 0u);
}

// A file system that has no locks (some network ones) gets no record written without one.
TEST(ScoreFileLock, ALockNotToBeHadIsNoWriteAndLeavesNothingMade) {
    for (const std::optional<std::string>& before : {std::optional<std::string>(kOld), std::optional<std::string>()}) {
        TempDir dir;
        if (before) dir.write("Score.txt", asTextFile(*before));
        FaultyFileSystem files;
        files.failAt(Call::Lock, 1, injected());
        EXPECT_TRUE(isInjected(recordNew(files, dir)));
        EXPECT_EQ(files.count(Call::Replace), 0);
        if (before) {
            EXPECT_EQ(dir.read("Score.txt"), asTextFile(*before));
        } else {
            EXPECT_FALSE(dir.exists("Score.txt")) << "the empty file made to lock stays";
        }
    }
}

// Another game records while this one waits for the lock, or makes the file this one was
// about to make: this record joins what that game wrote.
TEST(ScoreFileLock, ARecordAfterAnotherGamesWriteJoinsIt) {
    const std::string other = "other 70\nold 50\nNoName 0\nNoName 0\nNoName 0\n";
    struct {
        const char* when;
        Call call;
        std::optional<std::string> before;
        bool openHere;  // this game has the file open then
    } const cases[] = {
        {"replaced while the lock was awaited", Call::Lock, kOld, true},
        {"replaced between the lock and the look at the name", Call::StatusOf, kOld, true},
        {"made just before this game made it", Call::CreateNew, std::nullopt, false},
        {"made and locked by the other game", Call::Lock, std::nullopt, true},
    };
    for (const auto& c : cases) {
#ifdef _WIN32
        // A file open in one program cannot be replaced by another there: a game replacing it
        // waits out the handle (a try's), as the Windows tests show.
        if (c.openHere) continue;
#endif
        TempDir dir;
        if (c.before) dir.write("Score.txt", asTextFile(*c.before));
        FaultyFileSystem files;
        files.before = [&](Call call, int nth, const std::string&) {
            if (call != c.call || nth != 1) return;
            // As another game does it: a whole new file put in the old one's place.
            dir.write("other.tmp", asTextFile(other));
            fs::rename(dir.path() / "other.tmp", dir.path() / "Score.txt");
        };
        EXPECT_EQ(recordNew(files, dir), std::nullopt) << c.when;
        EXPECT_EQ(dir.read("Score.txt"), asTextFile("new 60\nother 70\nold 50\nNoName 0\nNoName 0\n")) << c.when;
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"Score.txt"}) << c.when;
        EXPECT_EQ(files.stillOpen(), 0u) << c.when;
    }
}

// The temporary's name is the game's alone, and what stands there is removed only where it is
// surely a dead game's of this user's: every file of the player's beside Score.txt stays.
TEST(ScoreFileLeftovers, OnlyThisUsersOwnDeadTemporaryIsRemoved) {
    TempDir dir;
    const std::string temporary = temporaryNameOf(dir.file("Score.txt"), systemFileSystem().user());
    const std::string temporaryName = fs::path(temporary).filename().string();
    dir.write("Score.txt", asTextFile(kOld));
    const std::set<std::string> players = {"Score.txt.backup", "Score.txt.orig12", "Score.txt.a1B2c3",
                                           "Score.txt.lock", "Score.txt~", ".Score.txt.swp", "Score.txt.reversi-1.tmp"};
    for (const std::string& name : players) dir.write(name, "the player's");
    dir.write(temporaryName, "half a ta");
    EXPECT_EQ(recordNew(systemFileSystem(), dir), std::nullopt);
    EXPECT_EQ(dir.read("Score.txt"), asTextFile(kNew));
    std::set<std::string> expected = players;
    expected.insert("Score.txt");
    EXPECT_EQ(namesIn(dir.path()), expected);
    for (const std::string& name : players) EXPECT_EQ(dir.read(name), "the player's") << name;
}

TEST(ScoreFileLeftovers, SomethingElseAtTheTemporarysNameIsLeftAloneAndTheRecordTold) {
    struct {
        const char* what;
        void (*make)(const TempDir& dir, const std::string& name);
    } const cases[] = {
        {"a folder", [](const TempDir& dir, const std::string& name) { fs::create_directory(dir.path() / name); }},
#ifndef _WIN32  // wine makes no links
        {"a link to the player's file",
         [](const TempDir& dir, const std::string& name) {
             dir.write("mine.txt", "the player's");
             fs::create_symlink("mine.txt", dir.path() / name);
         }},
#endif
        {"a file with a second name",
         [](const TempDir& dir, const std::string& name) {
             dir.write("mine.txt", "the player's");
             fs::create_hard_link(dir.path() / "mine.txt", dir.path() / name);
         }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string name = fs::path(temporaryNameOf(dir.file("Score.txt"), systemFileSystem().user())).filename().string();
        dir.write("Score.txt", asTextFile(kOld));
        c.make(dir, name);
        const std::set<std::string> before = namesIn(dir.path());
        const std::optional<FileProblem> problem = recordNew(systemFileSystem(), dir);
        ASSERT_TRUE(problem) << c.what;
        EXPECT_EQ(problem->kind, FileProblem::Kind::NameTaken) << c.what;
        EXPECT_EQ(dir.read("Score.txt"), asTextFile(kOld)) << c.what;
        EXPECT_EQ(namesIn(dir.path()), before) << c.what;
        if (dir.exists("mine.txt")) {
            EXPECT_EQ(dir.read("mine.txt"), "the player's") << c.what;
        }
    }
}

// A stream that notes, at every byte it is given, whether the game holds the lock then.
class LockWatch : public std::streambuf {
public:
    explicit LockWatch(const FaultyFileSystem& files) : files_(files) {}
    bool toldUnderLock = false;
    std::string told;

protected:
    int_type overflow(int_type c) override {
        if (files_.holdsLock()) toldUnderLock = true;
        if (c != traits_type::eof()) told += traits_type::to_char_type(c);
        return c;
    }

private:
    const FaultyFileSystem& files_;
};

// A player is told of a record not kept, whatever the reason, and only once the lock is let go
// (a standard error that blocks would otherwise hold up every other game).
TEST(LeaderboardTelling, ARecordNotKeptIsToldAfterTheLockIsLetGo) {
    struct {
        const char* why;
        Call call;
        std::string reason;
    } const cases[] = {
        {"the write fails", Call::Write, "?"},
        {"the memory runs out", Call::Read, gbk("内存不足")},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("Score.txt", asTextFile(kOld));
        FaultyFileSystem files;
        if (c.call == Call::Write) {
            files.failAt(Call::Write, 1, injected());
        } else {
            files.before = [&](Call call, int, const std::string&) {
                if (call == c.call) throw std::bad_alloc();
            };
        }
        Leaderboard board(dir.file("Score.txt"), ScoreFileLimits{}, files);
        YourSide you;
        you.addScore(60);
        std::istringstream in("new\n");
        std::ostringstream prompt;
        LockWatch watch(files);
        std::ostream err(&watch);
        board.recordScore(you, in, prompt, err);
        EXPECT_FALSE(watch.toldUnderLock) << c.why;
        ASSERT_EQ(watch.told.rfind(kNotKept, 0), 0u) << c.why << ": " << watch.told;
        if (c.reason != "?") {
            EXPECT_EQ(watch.told, kNotKept + c.reason + "\n") << c.why;
        }
        EXPECT_EQ(dir.read("Score.txt"), asTextFile(kOld)) << c.why;
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"Score.txt"}) << c.why;
        EXPECT_EQ(files.stillOpen(), 0u) << c.why;
    }
}

}  // namespace
