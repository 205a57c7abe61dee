// Whatever stands at Score.txt's name, as a player who is not root meets it: what the ranking
// shows, what the file holds afterwards, and what the player is told of a record not kept.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "leaderboard/leaderboard.h"
#include "leaderboard/score_file.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/acl_posix.h"
#include "tests/support/gbk.h"
#include "tests/support/ordinary_user_posix.h"
#include "tests/support/descriptors_posix.h"
#include "tests/support/folder_snapshot_posix.h"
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
// A group the player shares a leaderboard with.
constexpr gid_t kGames = 60;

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
    std::vector<gid_t> groups = {};          // the player's groups besides "nobody"
    std::vector<std::string> removed = {};   // names a record may remove: a dead game's leftover
    bool asRoot = false;                     // the player is root (needsRoot too)
};

// The name a game of the player's gives its temporary file beside `file`.
std::string leftoverOf(const char* file) { return std::string(file) + ".reversi-" + std::to_string(ordinary_user::uid()) + ".tmp"; }

void sparse(const std::string& path, const std::string& head, off_t hole, const std::string& tail) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    EXPECT_EQ(::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(head.size()) + hole),
              static_cast<ssize_t>(tail.size()));
    ::close(fd);
}

// rw- for the owner, the one other user and (as the mask) the group class; r-- for the owning
// group and others: mode 0664.
const std::string kSharedWithOneUser = acl::of({{acl::kOwner, 6, acl::kNoId},
                                                {acl::kUser, 6, kSomeoneElse},
                                                {acl::kOwningGroup, 4, acl::kNoId},
                                                {acl::kMask, 6, acl::kNoId},
                                                {acl::kOthers, 4, acl::kNoId}});

// An ACL that lets the player read and write, the owner too, the owning group only read.
std::string playerMayWrite() {
    return acl::of({{acl::kOwner, 6, acl::kNoId},
                    {acl::kUser, 6, ordinary_user::uid()},
                    {acl::kOwningGroup, 4, acl::kNoId},
                    {acl::kMask, 6, acl::kNoId},
                    {acl::kOthers, 0, acl::kNoId}});
}

void setAttribute(const std::string& path, const std::string& name, const std::string& value) {
    ASSERT_EQ(::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0), 0)
        << name << " on " << path << ": " << std::strerror(errno);
}

// Root's temporary file beside Score.txt.
const std::string kRootsLeftover = "Score.txt.reversi-0.tmp";

void PrintTo(const State& state, std::ostream* os) { *os << state.name; }

class ScoreFileStates : public ::testing::TestWithParam<State> {};

TEST_P(ScoreFileStates, TheRankingTheRecordsAndWhatThePlayerIsTold) {
    const State& state = GetParam();
    if (state.needsRoot && !ordinary_user::testsRunAsRoot()) {
        GTEST_SKIP() << "only root can make this state (a file or link of another user's, a group the player is not "
                        "in, an attribute only root sets) or play as root";
    }
    TempDir dir;
    state.make(dir);
    if (HasFatalFailure()) return;

    const std::string path = dir.file(state.at);
    // What a record may change: the file its records are in, and nothing else anywhere.
    std::map<std::string, std::string> others = everythingIn(dir.path());
    others.erase(state.records);
    for (const std::string& name : state.removed) others.erase(name);
    struct stat recordsBefore {};
    const bool hadRecords = ::lstat(dir.file(state.records).c_str(), &recordsBefore) == 0;
    const std::map<std::string, std::string> attributesBefore = attributesAt(dir.file(state.records));
    const auto play = [&] {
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
        };
    // Root plays in the test's own process; everyone else in a child that has given root up.
    const std::string result = state.asRoot ? play() : ordinary_user::run(play, state.groups);

    struct stat recordsAfter {};
    const bool hasRecords = ::lstat(dir.file(state.records).c_str(), &recordsAfter) == 0;
    // Taken before the rights are given back for the test's look: a change of rights rewrites an ACL.
    const std::map<std::string, std::string> attributesAfter = attributesAt(dir.file(state.records));
    std::map<std::string, std::string> othersAfter = everythingIn(dir.path());
    othersAfter.erase(state.records);
    for (const std::string& name : state.removed) {
        EXPECT_EQ(othersAfter.count(name), 0u) << name << " was left";
        othersAfter.erase(name);
    }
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
    // A file replaced keeps its group, rights and attributes (its ACL among them), and its owner
    // where that is the player or the player is root.
    if (hadRecords && hasRecords && S_ISREG(recordsBefore.st_mode)) {
        EXPECT_EQ(recordsAfter.st_mode, recordsBefore.st_mode) << "the file's rights changed";
        EXPECT_EQ(recordsAfter.st_gid, recordsBefore.st_gid) << "the file's group changed";
        if (state.asRoot || recordsBefore.st_uid == ordinary_user::uid()) {
            EXPECT_EQ(recordsAfter.st_uid, recordsBefore.st_uid) << "the file's owner changed";
        }
        EXPECT_EQ(attributesAfter, attributesBefore) << "the file's attributes changed";
    }
    for (const char* link : state.links) EXPECT_TRUE(fs::is_symlink(dir.path() / link)) << link;
    EXPECT_EQ(othersAfter, others) << "something beside the records was made, changed or removed";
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
              [](const TempDir& d) { ::flock(::open(d.file("Score.txt").c_str(), O_RDONLY), LOCK_EX); }},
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
              kFiveShown, "", "real.txt", kFiveWithBob, {"shared/Score.txt"}, true, nullptr, 35, "shared/Score.txt"},
        // The player's own files beside Score.txt, and beside the file a link leads to, named as
        // a temporary of the game's might once have been; one is another user's, read-only.
        State{"PlayersFilesBeside",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  for (const char* name : {"Score.txt.backup", "Score.txt.orig12", "Score.txt.XXXXXX", "Score.txt.lock",
                                           "Score.txt.a1B2c3"}) {
                      d.write(name, "the player's");
                  }
                  give(d);
                  ::chmod(d.file("Score.txt.a1B2c3").c_str(), 0444);
                  if (ordinary_user::testsRunAsRoot()) ::lchown(d.file("Score.txt.a1B2c3").c_str(), kSomeoneElse, kSomeoneElse);
              },
              kFiveShown, "", "Score.txt", kFiveWithBob},
        State{"PlayersFilesBesideALinksFile",
              [](TempDir& d) {
                  fs::create_directory(d.path() / "keep");
                  d.write("keep/real.txt", kFive);
                  d.write("keep/real.txt.backup", "the player's");
                  d.write("keep/real.txt.Ab12cD", "the player's");
                  fs::create_symlink("keep/real.txt", d.file("Score.txt"));
                  give(d);
              },
              kFiveShown, "", "keep/real.txt", kFiveWithBob, {"Score.txt"}},
        // What a game of the player's left when it died writing is cleared; a file of someone
        // else's at that name is not, and the record is told.
        State{"OwnLeftoverOfADeadGame",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  d.write(leftoverOf("Score.txt"), "A 50\nB 4");
                  give(d);
              },
              kFiveShown, "", "Score.txt", kFiveWithBob, {}, false, nullptr, 35, "Score.txt", {}, {leftoverOf("Score.txt")}},
        State{"SomeoneElsesFileAtTheTemporarysName",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  d.write(leftoverOf("Score.txt"), "someone else's");
                  give(d);
                  ::lchown(d.file(leftoverOf("Score.txt")).c_str(), kSomeoneElse, kSomeoneElse);
              },
              kFiveShown, gbk("游戏要用的文件名已被别的文件占用"), "Score.txt", kFive, {}, true},
        // A file the player made read-only is not replaced, though the folder would allow it.
        State{"ReadOnlyFile",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  give(d);
                  ::chmod(d.file("Score.txt").c_str(), 0444);
              },
              kFiveShown, "Permission denied", "Score.txt", kFive},
        State{"RightsOfTheFileKept",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  give(d);
                  ::chmod(d.file("Score.txt").c_str(), 0640);
              },
              kFiveShown, "", "Score.txt", kFiveWithBob},
        // A leaderboard a group shares: another member's file, the group's folder. The file keeps
        // its group, so the other members still read and write it.
        State{"SharedByAGroup",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  give(d);
                  fs::create_directory(d.path() / "games");
                  d.write("games/Score.txt", kFive);
                  ::lchown(d.file("games").c_str(), 0, kGames);
                  ::chmod(d.file("games").c_str(), 0770);
                  ::lchown(d.file("games/Score.txt").c_str(), kSomeoneElse, kGames);
                  ::chmod(d.file("games/Score.txt").c_str(), 0660);
              },
              kFiveShown, "", "games/Score.txt", kFiveWithBob, {}, true, nullptr, 35, "games/Score.txt", {kGames}},
        // The player's own file of a group the player is not in, which has rights others lack:
        // replaced, it would lose the group.
        State{"GroupThePlayerIsNotIn",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  give(d);
                  ::lchown(d.file("Score.txt").c_str(), ordinary_user::uid(), kGames);
                  ::chmod(d.file("Score.txt").c_str(), 0664);
              },
              kFiveShown, gbk("无法保留文件原有的用户组"), "Score.txt", kFive, {}, true},
        // The file and another group whose rights differ from others' the other way: the group
        // may not read it, others may. Given the player's own group, it would let the group in.
        State{"GroupDeniedWhatOthersMayDo",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  give(d);
                  ::lchown(d.file("Score.txt").c_str(), ordinary_user::uid(), kGames);
                  ::chmod(d.file("Score.txt").c_str(), 0604);
              },
              kFiveShown, gbk("无法保留文件原有的用户组"), "Score.txt", kFive, {}, true},
        State{"GroupDeniedFromRootsFile",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  give(d);
                  ::lchown(d.file("Score.txt").c_str(), 0, kGames);
                  ::chmod(d.file("Score.txt").c_str(), 0606);
              },
              kFiveShown, gbk("无法保留文件原有的用户组"), "Score.txt", kFive, {}, true},
        // A leaderboard shared with one other user by an access control list, and a note of the
        // player's on the file: the new file carries both.
        State{"SharedWithOneUserByAnAcl",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  give(d);
                  setAttribute(d.file("Score.txt"), acl::kAccess, kSharedWithOneUser);
              },
              kFiveShown, "", "Score.txt", kFiveWithBob},
        // Another user's leaderboard that an ACL lets the player write: the new file would be the
        // player's, and its owner would have what the owning group has. Where that is less than
        // the owner had, nothing is written, and the player is told (a member of the group: it
        // would have taken the owner's right to write); where the group cannot be kept, that is
        // told first.
        State{"AclOfAnotherUsersWhoseGroupHasLess",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  give(d);
                  ::lchown(d.file("Score.txt").c_str(), kSomeoneElse, kGames);
                  setAttribute(d.file("Score.txt"), acl::kAccess, playerMayWrite());
              },
              kFiveShown, gbk("无法保留文件原有主人的权限"), "Score.txt", kFive, {}, true, nullptr, 35, "Score.txt",
              {kGames}},
        State{"AclOfAnotherUsersWhoseGroupThePlayerIsNotIn",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  give(d);
                  ::lchown(d.file("Score.txt").c_str(), kSomeoneElse, kGames);
                  setAttribute(d.file("Score.txt"), acl::kAccess, playerMayWrite());
              },
              kFiveShown, gbk("无法保留文件原有的用户组"), "Score.txt", kFive, {}, true},
        // Root's, the same: root needs no rights, and the record is kept.
        State{"AclOfRootsWhoseGroupHasLess",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  give(d);
                  ::lchown(d.file("Score.txt").c_str(), 0, kGames);
                  setAttribute(d.file("Score.txt"), acl::kAccess, playerMayWrite());
              },
              kFiveShown, "", "Score.txt", kFiveWithBob, {}, true, nullptr, 35, "Score.txt", {kGames}},
        State{"AttributesOfThePlayers",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  give(d);
                  setAttribute(d.file("Score.txt"), "user.origin", "typed by hand");
                  setAttribute(d.file("Score.txt"), "user.empty", "");
              },
              kFiveShown, "", "Score.txt", kFiveWithBob},
        // The folder's default ACL, which the file (made before it) never took: the new file does
        // not take it either.
        State{"FoldersDefaultAclTheFileLacks",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  give(d);
                  setAttribute(d.path().string(), acl::kDefault, kSharedWithOneUser);
              },
              kFiveShown, "", "Score.txt", kFiveWithBob},
        // An attribute only root may give a file: the new file cannot carry it, so the old stays.
        State{"AttributeOnlyRootGives",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  give(d);
                  setAttribute(d.file("Score.txt"), "security.reversi", "a label");
              },
              kFiveShown, gbk("无法保留文件原有的访问控制列表或扩展属性"), "Score.txt", kFive, {}, true},
        // Root records into another user's file, which keeps its owner. A root game that died
        // after it gave its temporary that owner left this: the next record clears it, as it does
        // a file of anyone's at that name (the file's owner may have changed since, or the file
        // gone), but not one with another name.
        State{"RootsLeftoverGivenToTheFilesOwner",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  d.write(kRootsLeftover, "A 50\nB 40\nBob 35\n");
                  ::lchown(d.file("Score.txt").c_str(), kSomeoneElse, kSomeoneElse);
                  ::lchown(d.file(kRootsLeftover).c_str(), kSomeoneElse, kSomeoneElse);
              },
              kFiveShown, "", "Score.txt", kFiveWithBob, {}, true, nullptr, 35, "Score.txt", {}, {kRootsLeftover}, true},
        State{"RootsLeftoverOfAnOwnerSinceChanged",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  d.write(kRootsLeftover, "A 50\nB 40\nBob 35\n");
                  ::lchown(d.file("Score.txt").c_str(), kSomeoneElse, kSomeoneElse);
                  ::lchown(d.file(kRootsLeftover).c_str(), kSomeoneElse - 1, kSomeoneElse - 1);
              },
              kFiveShown, "", "Score.txt", kFiveWithBob, {}, true, nullptr, 35, "Score.txt", {}, {kRootsLeftover}, true},
        State{"HardLinkAtRootsTemporarysName",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  d.write("keep.txt", "someone else's");
                  fs::create_hard_link(d.file("keep.txt"), d.file(kRootsLeftover));
                  ::lchown(d.file("keep.txt").c_str(), kSomeoneElse - 1, kSomeoneElse - 1);
              },
              kFiveShown, gbk("游戏要用的文件名已被别的文件占用"), "Score.txt", kFive, {}, true, nullptr, 35, "Score.txt", {},
              {}, true},
        // A folder the player may write in but not read: the lock is still taken, on the file.
        State{"WriteOnlyFolder",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  give(d);
                  ::chmod(d.path().c_str(), 0311);
              },
              kFiveShown, "", "Score.txt", kFiveWithBob},
        State{"WriteOnlyFolderLockHeld",
              [](TempDir& d) {
                  d.write("Score.txt", kFive);
                  give(d);
                  ::chmod(d.path().c_str(), 0311);
              },
              kFiveShown, gbk("被另一个游戏占用太久"), "Score.txt", kFive, {}, false,
              [](const TempDir& d) { ::flock(::open(d.file("Score.txt").c_str(), O_RDONLY), LOCK_EX); }},
        // Larger than any buffer, mostly a hole: every record is found, a name is cut, no score
        // is altered.
        State{"HugeSparseFile",
              [](TempDir& d) {
                  sparse(d.file("Score.txt"), "Ann 9\n", off_t{256} << 20, "\nCid 7\n");
                  give(d);
              },
              kRule + gbk("当前排行: ") + "\n" + kRule + "1.Ann 9\n2." + std::string(NAME_MAX_BYTES, '?') +
                  " 0\n3.Cid 7\n4. 0\n5. 0\n" + kRule,
              "", "Score.txt",
              "Bob 35\nAnn 9\n" + std::string(NAME_MAX_BYTES, '\0') + " 0\nCid 7\nNoName 0\n"}),
    [](const ::testing::TestParamInfo<State>& info) { return std::string(info.param.name); });

// Root gives its temporary the old file's owner only once all of its contents are written: a
// root game that dies at any of its calls leaves nothing of another user's but a whole table,
// which its next record takes for its own leftover.
TEST(ScoreFileOwner, RootHandsItsTemporaryOverOnlyOnceItIsWhole) {
    if (!ordinary_user::testsRunAsRoot()) GTEST_SKIP() << "only root gives a file to another user";
    TempDir dir;
    dir.write("Score.txt", kFive);
    ASSERT_EQ(::chown(dir.file("Score.txt").c_str(), kSomeoneElse, kSomeoneElse), 0);
    FaultyFileSystem files;
    const std::string temporary = temporaryNameOf(dir.file("Score.txt"), files.user());
    std::vector<std::string> early;  // calls made while another's temporary was not yet whole
    files.before = [&](FaultyFileSystem::Call call, int, const std::string&) {
        struct stat info {};
        if (::lstat(temporary.c_str(), &info) == 0 && info.st_uid != 0 && dir.read(kRootsLeftover) != kFiveWithBob) {
            early.push_back(FaultyFileSystem::nameOf(call));
        }
    };
    Leaderboard board(dir.file("Score.txt"), ScoreFileLimits{}, files);
    std::ostringstream ignored;
    board.showRanking(ignored);
    YourSide you;
    you.addScore(35);
    std::istringstream in("Bob\n");
    std::ostringstream told;
    board.recordScore(you, in, ignored, told);
    EXPECT_EQ(told.str(), "");
    EXPECT_EQ(dir.read("Score.txt"), kFiveWithBob);
    EXPECT_EQ(early, std::vector<std::string>{});
    struct stat after {};
    ASSERT_EQ(::stat(dir.file("Score.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, kSomeoneElse);
}

}  // namespace
