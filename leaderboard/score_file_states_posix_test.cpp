// Whatever stands at Score.txt's name, as a player who is not root meets it: what the ranking
// shows, what the file holds afterwards, and what the player is told of a record not kept.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "leaderboard/leaderboard.h"
#include "leaderboard/temporary_name.h"
#include "tests/support/gbk.h"
#include "tests/support/ordinary_user_posix.h"
#include "tests/support/descriptors_posix.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kRule = "---------------------------\n";
const std::string kNoRanking = kRule + gbk("当前排行: ") + "\n" + kRule + gbk("当前没有排行") + "\n" + kRule;
const std::string kFive = "A 50\nB 40\nC 30\nD 20\nE 10\n";
const std::string kFiveShown = kRule + gbk("当前排行: ") + "\n" + kRule + "1.A 50\n2.B 40\n3.C 30\n4.D 20\n5.E 10\n" + kRule;
const std::string kFiveWithBob = "A 50\nB 40\nBob 35\nC 30\nD 20\n";
const std::string kBobAlone = "Bob 35\nNoName 0\nNoName 0\nNoName 0\nNoName 0\n";
const std::string kNotKept = gbk("新记录未能存入 Score.txt：");

// Another user, neither the player nor root.
constexpr uid_t kSomeoneElse = 65533;

void give(const TempDir& dir) { ordinary_user::giveAway(dir.path()); }

void makeFifo(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); }

void makeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// A folder everyone may write in, sticky, as /tmp is, owned by `owner` (by the player where the
// tests do not run as root, and cannot give it away).
void makeShared(const TempDir& dir, uid_t owner) {
    fs::create_directory(dir.path() / "shared");
    ASSERT_EQ(::chmod(dir.file("shared").c_str(), 01777), 0);
    if (ordinary_user::testsRunAsRoot()) {
        ASSERT_EQ(::lchown(dir.file("shared").c_str(), owner, owner), 0);
    }
}

// Read and write rights back for the test's own look, on every folder and file but links.
void rightsBack(const TempDir& dir) {
    ::chmod(dir.path().c_str(), 0700);
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        const fs::file_status status = fs::symlink_status(entry.path());
        if (fs::is_directory(status)) ::chmod(entry.path().c_str(), 0700);
        if (fs::is_regular_file(status)) ::chmod(entry.path().c_str(), 0600);
    }
}

void linkAs(const std::string& target, const std::string& link, uid_t owner) {
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
}

struct State {
    const char* name;
    std::function<void(TempDir&)> make;
    std::string shown;                       // the ranking screen
    std::string told;                        // after "not kept": the reason; "" for nothing told
    const char* records;                     // where the records are, afterwards
    std::optional<std::string> recordsAfter;  // what that file holds then; none: no file there
    std::vector<const char*> links = {};     // names that must still be links
    bool needsRoot = false;                  // to make a link owned by someone else
    std::function<void(const TempDir&)> inGame = nullptr;  // done in the game's process before it starts
    std::int32_t score = 35;
    const char* at = "Score.txt";            // the name the game uses
};

void PrintTo(const State& state, std::ostream* os) { *os << state.name; }

class ScoreFileStates : public ::testing::TestWithParam<State> {};

TEST_P(ScoreFileStates, TheRankingTheRecordsAndWhatThePlayerIsTold) {
    const State& state = GetParam();
    if (state.needsRoot && !ordinary_user::testsRunAsRoot()) {
        GTEST_SKIP() << "only root can make a link that belongs to another user";
    }
    TempDir dir;
    state.make(dir);
    if (HasFatalFailure()) return;

    const std::string path = dir.file(state.at);
    const std::string result = ordinary_user::run([&] {
        if (state.inGame) state.inGame(dir);
        const int before = openDescriptors();
        ScoreFileLimits limits;
        limits.lockWait = 200ms;
        Leaderboard board(path, limits);
        std::ostringstream screen;
        board.showRanking(screen);
        YourSide you;
        you.addScore(state.score);
        std::istringstream in("Bob\n");
        std::ostringstream prompt;
        std::ostringstream told;
        board.recordScore(you, in, prompt, told);
        const int after = openDescriptors();
        return std::to_string(after - before) + "\n" + std::to_string(screen.str().size()) + "\n" + screen.str() +
               told.str();
    });

    rightsBack(dir);
    std::istringstream fields(result);
    int leaked = -1;
    std::size_t screenSize = 0;
    fields >> leaked >> screenSize;
    fields.get();
    std::string screen(screenSize, '\0');
    fields.read(screen.data(), static_cast<std::streamsize>(screenSize));
    const std::string told(std::istreambuf_iterator<char>(fields), {});

    EXPECT_EQ(screen, state.shown);
    EXPECT_EQ(told, state.told.empty() ? "" : kNotKept + state.told + "\n");
    EXPECT_EQ(leaked, 0) << "descriptors left open";
    const fs::path records = dir.path() / state.records;
    if (state.recordsAfter) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(records))) << records;
        EXPECT_EQ(dir.read(state.records), *state.recordsAfter);
    } else {
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(records))) << records;
    }
    for (const char* link : state.links) EXPECT_TRUE(fs::is_symlink(dir.path() / link)) << link;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(isTemporaryOf(name, "Score.txt") || isTemporaryOf(name, "real.txt")) << "left behind: " << name;
    }
}

const std::string kSystemEnoent = "No such file or directory";

INSTANTIATE_TEST_SUITE_P(
    Leaderboard, ScoreFileStates,
    ::testing::Values(
        State{"RegularFile", [](TempDir& d) { d.write("Score.txt", kFive), give(d); }, kFiveShown, "", "Score.txt",
              kFiveWithBob},
        State{"NoFile", [](TempDir& d) { give(d); }, kNoRanking, "", "Score.txt", kBobAlone},
        State{"UnreadableFile",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  give(d);
                  ::chmod(d.file("Score.txt").c_str(), 0);
              },
              kNoRanking, "Permission denied", "Score.txt", kFive},
        State{"FolderNotWritable",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  give(d);
                  ::chmod(d.path().c_str(), 0555);
              },
              kFiveShown, "Permission denied", "Score.txt", kFive},
        // With no record to keep there is nothing to tell, even where nothing can be written.
        State{"FolderNotWritableAndNoRecord",
              [](TempDir& d) {
                  give(d);
                  ::chmod(d.path().c_str(), 0555);
              },
              kNoRanking, "", "Score.txt", std::nullopt, {}, false, nullptr, -5},
        State{"Directory",
              [](TempDir& d) {
                  fs::create_directory(d.path() / "Score.txt");
                  give(d);
              },
              kNoRanking, "Is a directory", "Score.txt", std::nullopt},
        State{"Fifo",
              [](TempDir& d) {
                  makeFifo(d.file("Score.txt"));
                  give(d);
              },
              kNoRanking, gbk("不是普通文件"), "Score.txt", std::nullopt},
        State{"Socket",
              [](TempDir& d) {
                  makeSocket(d.file("Score.txt"));
                  give(d);
              },
              kNoRanking, "No such device or address", "Score.txt", std::nullopt},  // opening it says so
        State{"LinkToADevice",
              [](TempDir& d) {
                  fs::create_symlink("/dev/zero", d.file("Score.txt"));
                  give(d);
              },
              kNoRanking, gbk("不是普通文件"), "Score.txt", std::nullopt, {"Score.txt"}},
        // As on a full disk: the write fails halfway.
        State{"FileSizeLimit", [](TempDir& d) { d.write("Score.txt", kFive), give(d); }, kFiveShown,
              "File too large", "Score.txt", kFive, {}, false,
              [](const TempDir&) {
                  ::signal(SIGXFSZ, SIG_IGN);  // as the game has it
                  const rlimit small{20, 20};
                  ::setrlimit(RLIMIT_FSIZE, &small);
              }},
        // Held, for the whole wait, through a description of the folder of its own, as
        // another game's process holds it.
        State{"LockHeldByAnotherGame", [](TempDir& d) { d.write("Score.txt", kFive), give(d); }, kFiveShown,
              gbk("被另一个游戏占用太久"), "Score.txt", kFive, {}, false,
              [](const TempDir& d) { ::flock(::open(d.path().c_str(), O_RDONLY | O_DIRECTORY), LOCK_EX); }},
        // A leaderboard shared between folders: the record goes to the file, the links stay.
        State{"ChainOfLinksInTheOwnFolder",
              [](TempDir& d) {
                  fs::create_directory(d.path() / "keep");
                  d.write("keep/real.txt", kFive);
                  fs::create_symlink("keep/real.txt", d.file("middle"));
                  fs::create_symlink("middle", d.file("Score.txt"));
                  give(d);
              },
              kFiveShown, "", "keep/real.txt", kFiveWithBob, {"Score.txt", "middle"}},
        State{"LinkToAFileNotYetThere",
              [](TempDir& d) {
                  fs::create_directory(d.path() / "keep");
                  fs::create_symlink(d.file("keep/real.txt"), d.file("Score.txt"));
                  give(d);
              },
              kNoRanking, "", "keep/real.txt", kBobAlone, {"Score.txt"}},
        State{"LinkIntoAFolderNotThere",
              [](TempDir& d) {
                  fs::create_symlink("gone/real.txt", d.file("Score.txt"));
                  give(d);
              },
              kNoRanking, kSystemEnoent, "Score.txt", std::nullopt, {"Score.txt"}},
        State{"LinkToItself",
              [](TempDir& d) {
                  fs::create_symlink("Score.txt", d.file("Score.txt"));
                  give(d);
              },
              kNoRanking, "Too many levels of symbolic links", "Score.txt", std::nullopt, {"Score.txt"}},
        // The kernel's rule for links in a sticky folder anyone may write in, such as /tmp.
        State{"LinkInASharedFolderByAnother",
              [](TempDir& d) {
                  d.write("real.txt", kFive);
                  give(d);
                  makeShared(d, 0);
                  linkAs(d.file("real.txt"), d.file("shared/Score.txt"), kSomeoneElse);
              },
              kNoRanking, gbk("别人放在公共文件夹里的链接，不予跟随"), "real.txt", kFive, {"shared/Score.txt"}, true,
              nullptr, 35, "shared/Score.txt"},
        State{"OwnLinkInASharedFolder",
              [](TempDir& d) {
                  d.write("real.txt", kFive);
                  give(d);
                  makeShared(d, 0);
                  linkAs(d.file("real.txt"), d.file("shared/Score.txt"), ordinary_user::uid());
              },
              kFiveShown, "", "real.txt", kFiveWithBob, {"shared/Score.txt"}, false, nullptr, 35, "shared/Score.txt"},
        State{"LinkInASharedFolderByItsOwner",
              [](TempDir& d) {
                  d.write("real.txt", kFive);
                  give(d);
                  makeShared(d, kSomeoneElse);
                  linkAs(d.file("real.txt"), d.file("shared/Score.txt"), kSomeoneElse);
              },
              kFiveShown, "", "real.txt", kFiveWithBob, {"shared/Score.txt"}, true, nullptr, 35, "shared/Score.txt"}),
    [](const ::testing::TestParamInfo<State>& info) { return std::string(info.param.name); });

}  // namespace
