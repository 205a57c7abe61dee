// Score.txt's handling against a model of what must hold, over random sequences of file states
// (damaged, huge, removed; links and chains into another folder; the file's and the folders'
// rights; its group, one the player is in or not; its owner; an access control list, a note
// of the player's, a folder's default ACL; files of the player's and dead games' leftovers
// beside it) and games (the player's or root's; one at a time with any call failing, or the
// memory running out at a call or at any allocation, once or from then on; several at once;
// one killed in the middle). After each game: every record is kept or its player told; the
// file is the old one or exactly the new one the model expects, with its rights, group,
// attributes and (for root) owner; nothing else in any folder is touched, nor anything of the
// game's left; the file is replaced only under the lock taken on it. Run as an ordinary user
// (rights mean nothing to root) with root at hand for root's part. A failing run prints its
// seed and its steps; to replay:
//   REVERSI_SCORE_MODEL_SEED=<seed> reversi_tests --gtest_filter='ScoreFileModel.*'
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "leaderboard/leaderboard.h"
#include "tests/support/acl_posix.h"
#include "tests/support/descriptors_posix.h"
#include "tests/support/failing_allocations.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/folder_snapshot_posix.h"
#include "tests/support/gbk.h"
#include "tests/support/ordinary_user_posix.h"
#include "tests/support/pipe_posix.h"
#include "tests/support/seeds.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Call = FaultyFileSystem::Call;

constexpr gid_t kGames = 60;       // a group the player is in (where the tests run as root)
constexpr gid_t kOtherGroup = 61;  // one the player is not in
constexpr uid_t kSomeoneElse = 65533;
constexpr std::size_t kNameLimit = 200;  // names cut early, so that long ones cost little
constexpr int kSeeds = 4;
constexpr int kSteps = 70;

const std::string kRule = "---------------------------\n";

// The model's own reading of the file, written plainly and apart from the game's reader: each
// line with a word on it is a record, its first word the name, and the next word's leading
// whole number, where it fits 32 bits, the score.
struct Record {
    std::string name;
    std::optional<std::int32_t> score;
};

std::optional<std::int32_t> leadingScore(const std::string& word) {
    std::size_t i = (!word.empty() && (word[0] == '-' || word[0] == '+')) ? 1 : 0;
    std::string digits;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) digits += word[i];
    if (digits.empty()) return std::nullopt;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() > 10) return std::nullopt;
    long long value = std::stoll(digits);
    if (word[0] == '-') value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::vector<Record> recordsOf(const std::string& file) {
    std::vector<Record> records;
    std::istringstream lines(file);
    std::string line;
    while (records.size() < 5 && std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        std::string second;
        if (!(words >> name)) continue;
        words >> second;
        records.push_back({name.substr(0, kNameLimit), leadingScore(second)});
    }
    return records;
}

// A fresh game's table, and what its ranking screen shows.
struct Table {
    std::string names[5] = {"NoName", "NoName", "NoName", "NoName", "NoName"};
    std::int32_t scores[5] = {0, 0, 0, 0, 0};

    void load(const std::vector<Record>& records) {
        for (std::size_t i = 0; i < 5; ++i) {
            names[i] = i < records.size() ? records[i].name : "";
            if (i < records.size() && records[i].score) scores[i] = *records[i].score;
        }
    }
    std::string screen() const {
        std::string shown = kRule + gbk("当前排行: ") + "\n" + kRule;
        for (int i = 0; i < 5; ++i) {
            std::string name = names[i];
            for (char& c : name) {
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
            }
            shown += std::to_string(i + 1) + "." + name + " " + std::to_string(scores[i]) + "\n";
        }
        return shown + kRule;
    }
    // The record placed and the table written as the file's lines.
    std::string with(const std::optional<std::string>& name, std::int32_t score) {
        if (name) {
            names[4] = *name;
            scores[4] = score;
        }
        for (int i = 3; i >= 0; --i) {
            if (scores[i] < scores[i + 1]) {
                std::swap(names[i], names[i + 1]);
                std::swap(scores[i], scores[i + 1]);
            }
        }
        std::string lines;
        for (int i = 0; i < 5; ++i) lines += (names[i].empty() ? "NoName" : names[i]) + " " + std::to_string(scores[i]) + "\n";
        return lines;
    }
};

std::string noRanking() { return kRule + gbk("当前排行: ") + "\n" + kRule + gbk("当前没有排行") + "\n" + kRule; }

std::string notKept(const std::string& why) { return gbk("新记录未能存入 Score.txt：") + why + "\n"; }

std::string readAll(const std::string& path) {
    // The model sees what is there whatever its rights: as root, where root is at hand.
    std::optional<ordinary_user::AsRoot> root;
    if (ordinary_user::rootAtHand()) root.emplace();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// File contents as a line of a report: escaped, and cut where long.
std::string shown(const std::optional<std::string>& contents) {
    if (!contents) return "(no file)";
    std::string line;
    for (const char c : contents->substr(0, 120)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            line += "\\n";
        } else if (byte < 0x20 || byte >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            line += hex;
        } else {
            line += c;
        }
    }
    return "\"" + line + (contents->size() > 120 ? "\"... (" + std::to_string(contents->size()) + " bytes)" : "\"");
}

// Rights as `ls` and `chmod` write them: 644.
std::string octal(mode_t mode) {
    return std::to_string((mode >> 6) & 7) + std::to_string((mode >> 3) & 7) + std::to_string(mode & 7);
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// An ACL that shares the file with one more user, `user`: its owner's, the group class's (the
// mask) and others' rights as `mode` has them, and the owning group's own entry `group` (7: the
// mode's group bits are what the group may do; 4: it may only read, whatever the mask lets by).
std::string aclSharing(mode_t mode, uid_t user = kSomeoneElse, std::uint16_t group = 7) {
    return acl::of({{acl::kOwner, static_cast<std::uint16_t>((mode >> 6) & 7), acl::kNoId},
                    {acl::kUser, 6, user},
                    {acl::kOwningGroup, group, acl::kNoId},
                    {acl::kMask, static_cast<std::uint16_t>((mode >> 3) & 7), acl::kNoId},
                    {acl::kOthers, static_cast<std::uint16_t>(mode & 7), acl::kNoId}});
}

// The model's own reading of the rights the system gives user `who` (a member of the groups
// `member` says) to a file of `owner`, `group` and `mode` whose access ACL is `acl` ("": none),
// as the POSIX ACL rules have it: the owner's entry, a named user's or the groups' as the mask
// lets them through, or others'. 4 read, 2 write, 1 execute.
mode_t rightsUnder(uid_t who, const std::function<bool(gid_t)>& member, uid_t owner, gid_t group, mode_t mode,
                   const std::string& acl) {
    if (who == owner) return (mode >> 6) & 7;
    struct Entry {
        std::uint32_t tag, rights, id;
    };
    std::vector<Entry> entries;
    for (std::size_t at = 4; at + 8 <= acl.size(); at += 8) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(acl[at + i])); };
        entries.push_back({byte(0) | byte(1) << 8, (byte(2) | byte(3) << 8) & 7,
                           byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24});
    }
    if (entries.empty()) return member(group) ? (mode >> 3) & 7 : mode & 7;
    mode_t mask = 7;
    for (const Entry& e : entries) {
        if (e.tag == acl::kMask) mask = e.rights;
    }
    for (const Entry& e : entries) {
        if (e.tag == acl::kUser && e.id == who) return e.rights & mask;
    }
    bool matched = false;
    mode_t granted = 0;
    for (const Entry& e : entries) {
        if ((e.tag == acl::kOwningGroup && member(group)) || (e.tag == acl::kGroup && member(e.id))) {
            matched = true;
            granted |= e.rights;
        }
    }
    if (matched) return granted & mask;
    for (const Entry& e : entries) {
        if (e.tag == acl::kOthers) return e.rights;
    }
    return mode & 7;
}

std::string accessAcl(const std::map<std::string, std::string>& attributes) {
    const auto found = attributes.find(acl::kAccess);
    return found == attributes.end() ? std::string() : found->second;
}

// The extended attributes of the file at `path` (a path resolved already: never a link), as
// root sees them where it is at hand.
std::map<std::string, std::string> attributesOf(const std::string& path) {
    std::optional<ordinary_user::AsRoot> root;
    if (ordinary_user::rootAtHand()) root.emplace();
    return attributesAt(path);
}

// An output stream into a buffer of its own: writing to it takes no memory, so it hears what
// the game tells once memory has run out.
struct FixedBuffer : std::streambuf {
    char bytes[8192];
    FixedBuffer() { setp(bytes, bytes + sizeof bytes); }
    std::string text() const { return std::string(pbase(), pptr()); }
};
class FixedStream : private FixedBuffer, public std::ostream {
public:
    FixedStream() : std::ostream(static_cast<FixedBuffer*>(this)) {}
    std::string str() const { return text(); }
};

// One random run: the folders, where the records are, and the steps so far.
class ModelRun {
public:
    ModelRun(const fs::path& root, unsigned seed) : root_(root), pick_(seed), seed_(seed) {
        fs::create_directory(home());
        fs::create_directory(other());
        std::vector<gid_t> groups(static_cast<std::size_t>(::getgroups(0, nullptr)));
        groups.resize(static_cast<std::size_t>(::getgroups(static_cast<int>(groups.size()), groups.data())));
        groups_.insert(groups.begin(), groups.end());
        groups_.insert(::getegid());
    }

    // The whole run; "" when everything held, else what failed, after the steps that led there.
    std::string play() {
        for (int step = 0; step < kSteps && failures_.empty(); ++step) {
            const int what = below(14);
            if (what < 8) {
                change();
            } else if (what < 11) {
                oneGame();
            } else if (what < 13) {
                killedGame();
            } else {
                crowd();
            }
        }
        if (failures_.empty()) return "";
        std::string report = "seed " + std::to_string(seed_) + ", steps:\n";
        for (const std::string& step : steps_) report += "  " + step + "\n";
        return report + failures_;
    }

private:
    enum class Link { None, Direct, Chain };

    std::string home() const { return (root_ / "home").string(); }
    std::string other() const { return (root_ / "other").string(); }
    std::string name() const { return home() + "/Score.txt"; }
    std::string target() const { return link_ == Link::None ? name() : other() + "/real.txt"; }
    std::string targetFolder() const { return link_ == Link::None ? home() : other(); }
    // What a game of the player's, and one of root's, names its temporary beside the file.
    std::string leftover() const { return target() + ".reversi-" + std::to_string(::getuid()) + ".tmp"; }
    std::string rootsLeftover() const { return target() + ".reversi-0.tmp"; }
    bool inGroup(gid_t group) const { return groups_.count(group) != 0; }

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(pick_); }
    void step(const std::string& what) { steps_.push_back(what); }
    void fail(const std::string& what) { failures_ += what + "\n"; }
    void expect(bool holds, const std::string& what) {
        if (!holds) fail(what);
    }

    mode_t modeOf(const std::string& path) const {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    // Does `make` with the target's folder and file open to the player, and gives them back
    // their rights after; with root at hand, as root, and what it makes is the player's.
    template <class Make>
    void asOwner(const Make& make, const std::string& makes = "") {
        if (rootAtHand_) {
            const std::string made = makes.empty() ? target() : makes;
            const bool had = exists(made);
            ordinary_user::AsRoot root;
            make();
            if (!had && exists(made)) ::lchown(made.c_str(), ::getuid(), ::getgid());
            return;
        }
        const mode_t folder = modeOf(targetFolder());
        ::chmod(targetFolder().c_str(), 0700);
        const bool had = exists(target());
        const mode_t file = had ? modeOf(target()) : 0644;
        if (had) ::chmod(target().c_str(), 0600);
        make();
        if (exists(target())) ::chmod(target().c_str(), file);
        ::chmod(targetFolder().c_str(), folder);
    }

    void writeTarget(const std::string& contents) {
        asOwner([&] { std::ofstream(target(), std::ios::binary | std::ios::trunc) << contents; });
    }

    std::string randomName() {
        static const char* const names[] = {"Ann", "Bob", "Cid", "\xD5\xC5\xC8\xFD", "x\x01y", "nul"};
        std::string name = names[below(6)];
        if (name == "nul") name += std::string(1, '\0') + "z";
        if (below(8) == 0) name = std::string(kNameLimit + below(300), 'L');
        return name;
    }

    std::string damagedFile() {
        std::string file;
        for (int i = below(9); i > 0; --i) {
            switch (below(8)) {
                case 0: file += "\n"; break;
                case 1: file += " \t\r\n"; break;
                case 2: file += randomName() + " " + std::to_string(below(200) - 50) + " trailing words\n"; break;
                case 3: file += randomName() + " 99999999999\n"; break;
                case 4: file += randomName() + " x" + std::to_string(below(9)) + "\r\n"; break;
                case 5: file += std::string(below(4) == 0 ? 2 << 20 : 70000, '\n'); break;
                case 6: file += randomName(); break;  // a last line with no line end, or one run on
                default: file += randomName() + "\t" + std::to_string(below(100)) + "\n"; break;
            }
        }
        return file;
    }

    // A change to the file, its rights, its folder, or what stands beside it.
    void change() {
        switch (below(16)) {
            case 0:
            case 1: {
                std::string table;
                for (int i = below(7) + 1; i > 0; --i) table += randomName() + " " + std::to_string(below(120) - 20) + "\n";
                step("the file holds a table");
                writeTarget(table);
                break;
            }
            case 2:
                step("the file is damaged");
                writeTarget(damagedFile());
                break;
            case 3:
                step("the file is removed");
                asOwner([&] { ::unlink(target().c_str()); });
                break;
            case 4: {
                const Link to = below(2) == 0 ? Link::Direct : Link::Chain;
                if (to == link_) break;
                step(to == Link::Direct ? "Score.txt is made a link to other/real.txt"
                                        : "Score.txt is made a link to home/middle, a link to ../other/real.txt");
                const std::string contents = exists(target()) ? readAll(target()) : "";
                const bool had = exists(target());
                asOwner([&] { ::unlink(target().c_str()); });
                const mode_t folder = modeOf(home());
                ::chmod(home().c_str(), 0700);
                ::unlink((home() + "/middle").c_str());
                ::unlink(name().c_str());
                if (to == Link::Direct) {
                    fs::create_symlink("../other/real.txt", name());
                } else {
                    fs::create_symlink("../other/real.txt", home() + "/middle");
                    fs::create_symlink("middle", name());
                }
                ::chmod(home().c_str(), folder);
                link_ = to;
                if (had) writeTarget(contents);
                break;
            }
            case 5: {
                if (link_ == Link::None) break;
                step("Score.txt is made a file again");
                const bool had = exists(target());
                const std::string contents = had ? readAll(target()) : "";
                asOwner([&] { ::unlink(target().c_str()); });
                const mode_t folder = modeOf(home());
                ::chmod(home().c_str(), 0700);
                ::unlink(name().c_str());
                ::unlink((home() + "/middle").c_str());
                ::chmod(home().c_str(), folder);
                link_ = Link::None;
                if (had) writeTarget(contents);
                break;
            }
            case 6: {
                if (!exists(target())) break;
                // 0760 and 0766: an owner with a right the group and others lack (a file another user's
                // game may write would take it from the owner).
                static const mode_t modes[] = {0644, 0640, 0600, 0660, 0444, 0000, 0666, 0760, 0766};
                const mode_t mode = modes[below(9)];
                step("the file's rights are " + octal(mode));
                ::chmod(target().c_str(), mode);
                break;
            }
            case 7: {
                if (!exists(target()) || !inGroup(kGames)) break;
                const bool games = below(2) == 0;
                step(games ? "the file's group is games" : "the file's group is the player's own");
                asOwner([&] { ::chown(target().c_str(), static_cast<uid_t>(-1), games ? kGames : ::getegid()); });
                break;
            }
            case 8: {
                static const mode_t modes[] = {0755, 0555, 0311, 0700};
                const mode_t mode = modes[below(4)];
                step("the file's folder's rights are " + octal(mode));
                ::chmod(targetFolder().c_str(), mode);
                break;
            }
            case 9: {
                static const char* const names[] = {".backup", ".orig12", ".a1B2c3", ".lock", "~", ".reversi-1.tmp"};
                const std::string beside = target() + names[below(6)];
                step("a file of the player's: " + fs::path(beside).filename().string());
                const int number = below(1000);
                asOwner([&] { std::ofstream(beside, std::ios::binary) << "the player's " << number; }, beside);
                break;
            }
            case 10:
                step("a dead game's leftover beside the file");
                asOwner([&] { std::ofstream(leftover(), std::ios::binary) << "A 50\nB 4"; }, leftover());
                break;
            case 11: {
                if (!exists(target())) break;
                // Never the player: a kernel may let a named entry that grants less fall through to
                // others' rights, or not, and the player's rights are then not the model's to say.
                const uid_t user = below(2) == 0 ? kSomeoneElse : kSomeoneElse - 1;
                const std::uint16_t group = below(2) == 0 ? 7 : 4;
                step("the file is shared with user " + std::to_string(user) + " by an ACL, its group's own entry " +
                     std::to_string(group));
                const std::string shared = aclSharing(modeOf(target()), user, group);
                asOwner([&] { ::setxattr(target().c_str(), acl::kAccess, shared.data(), shared.size(), 0); });
                break;
            }
            case 12: {
                if (!exists(target())) break;
                const std::string note = "note " + std::to_string(below(1000));
                step("the player notes '" + note + "' on the file");
                asOwner([&] { ::setxattr(target().c_str(), "user.note", note.data(), note.size(), 0); });
                break;
            }
            case 13: {
                step("the file's folder gives what is made in it an ACL");
                const std::string shared = aclSharing(0775);
                const mode_t folder = modeOf(targetFolder());
                ::chmod(targetFolder().c_str(), folder | 0700);
                ::setxattr(targetFolder().c_str(), acl::kDefault, shared.data(), shared.size(), 0);
                ::chmod(targetFolder().c_str(), folder);
                break;
            }
            case 14: {
                if (!exists(target()) || !rootAtHand_) break;
                static const mode_t modes[] = {0604, 0664, 0644, 0606};
                const mode_t mode = modes[below(4)];
                step("the file's group is " + std::to_string(kOtherGroup) + ", which the player is not in; rights " +
                     octal(mode));
                ordinary_user::AsRoot root;
                ::chown(target().c_str(), static_cast<uid_t>(-1), kOtherGroup);
                ::chmod(target().c_str(), mode);
                break;
            }
            default: {
                if (!exists(target()) || !rootAtHand_) break;
                const bool someoneElse = below(2) == 0;
                step(someoneElse ? "the file belongs to user " + std::to_string(kSomeoneElse) : "the file is the player's");
                ordinary_user::AsRoot root;
                ::chown(target().c_str(), someoneElse ? kSomeoneElse : ::getuid(), static_cast<gid_t>(-1));
                break;
            }
        }
    }

    // What a fresh game of the player's (or root's) would find: the ranking it shows, its table,
    // and whether the record can be written at all (else the reason, as the player is told it).
    struct Expected {
        std::string screen;
        Table table;
        bool had = false;                // there is a file
        bool readable = false;
        std::optional<std::string> old;  // the file's contents; none: no file, or none to read
        std::optional<std::string> whyNot;
    };

    // The rights the player has to what stands at `path`: 4 read, 2 write.
    mode_t rightsTo(const std::string& path) const {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) return 0;
        return rightsUnder(
            ::getuid(), [&](gid_t group) { return inGroup(group); }, info.st_uid, info.st_gid, info.st_mode & 07777,
            accessAcl(attributesOf(path)));
    }

    // What the owner of a file of group `oldGroup` has to it once it is `newOwner`'s, of group
    // `newGroup`, as a member of the old group only (the owner of a group's file is one, the game
    // takes it).
    static mode_t ownerLeftWith(uid_t owner, uid_t newOwner, gid_t newGroup, gid_t oldGroup, mode_t mode,
                                const std::string& acl) {
        return rightsUnder(
            owner, [&](gid_t g) { return g == oldGroup; }, newOwner, newGroup, mode, acl);
    }

    Expected expected(bool root = false) const {
        Expected e;
        e.had = exists(target());
        struct stat info {};
        ::stat(target().c_str(), &info);
        if (e.had) {
            e.readable = root || (rightsTo(target()) & 4) != 0;
            if (e.readable) e.old = readAll(target());
            const bool mayWrite = root || ((rightsTo(target()) & 2) != 0 && (rightsTo(targetFolder()) & 2) != 0);
            const mode_t mode = info.st_mode & 07777;
            if (!e.readable || !mayWrite) {
                e.whyNot = std::strerror(EACCES);
            } else if (!root && !inGroup(info.st_gid) && ((mode >> 3) & 7) != (mode & 7)) {
                e.whyNot = gbk("无法保留文件原有的用户组");  // the player cannot give the file that group
            } else if (!root && info.st_uid != ::getuid() && info.st_uid != 0) {
                // The file would be the player's, of the old group where the player is in it, else
                // of the player's own; its owner must lose nothing.
                const gid_t group = inGroup(info.st_gid) ? info.st_gid : ::getegid();
                const mode_t left = ownerLeftWith(info.st_uid, ::getuid(), group, info.st_gid, mode,
                                                  accessAcl(attributesOf(target())));
                if ((((mode >> 6) & 7) & ~left) != 0) e.whyNot = gbk("无法保留文件原有主人的权限");
            }
        } else if (!root && (rightsTo(targetFolder()) & 2) == 0) {
            e.whyNot = std::strerror(EACCES);
        }
        if (e.readable) e.table.load(recordsOf(*e.old));
        e.screen = e.readable ? e.table.screen() : noRanking();
        return e;
    }

    // All that stands anywhere but the records and a dead game's leftover of the player's,
    // the folders opened to be seen.
    std::map<std::string, std::string> others() {
        const mode_t home = modeOf(this->home());
        const mode_t other = modeOf(this->other());
        ::chmod(this->home().c_str(), home | 0700);
        ::chmod(this->other().c_str(), other | 0700);
        std::map<std::string, std::string> seen = everythingIn(root_);
        ::chmod(this->home().c_str(), home);
        ::chmod(this->other().c_str(), other);
        // The folders' own rights are the test's doing, and the same before and after.
        seen.erase(fs::path(target()).lexically_relative(root_).string());
        seen.erase(fs::path(leftover()).lexically_relative(root_).string());
        seen.erase(fs::path(rootsLeftover()).lexically_relative(root_).string());
        return seen;
    }

    // What a replace must keep of the file, and that it may only happen under its lock.
    struct Kept {
        mode_t mode = 0;
        gid_t group = 0;
        uid_t owner = 0;
        ino_t file = 0;  // which file it is: another once replaced
        std::map<std::string, std::string> attributes;
    };
    std::optional<Kept> kept() const {
        struct stat info {};
        if (::stat(target().c_str(), &info) != 0) return std::nullopt;
        return Kept{info.st_mode & 07777, info.st_gid, info.st_uid, info.st_ino, attributesOf(target())};
    }

    // A file replaced keeps its rights and attributes (its ACL among them); its group, but for
    // one the game could not give it (`groupRefused`: the call failed) whose rights are others'
    // too; and, written by root, its owner.
    void checkAfterWrite(const std::optional<Kept>& before, const std::string& who, bool root = false,
                         bool groupRefused = false) {
        const std::optional<Kept> after = kept();
        if (!before || !after) return;
        expect(after->mode == before->mode, who + ": the file's rights changed: " + octal(before->mode) + " to " +
                                                 octal(after->mode));
        const bool groupMayGo = (groupRefused || (!root && !inGroup(before->group))) &&
                                ((before->mode >> 3) & 7) == (before->mode & 7);
        expect(after->group == before->group || groupMayGo, who + ": the file's group changed");
        expect(!root || after->owner == before->owner, who + ": the file's owner changed");
        if (after->owner != before->owner && before->owner != 0) {
            const mode_t had = (before->mode >> 6) & 7;
            const mode_t has = ownerLeftWith(before->owner, after->owner, after->group, before->group, after->mode,
                                             accessAcl(after->attributes));
            expect((had & ~has) == 0, who + ": the file's owner lost rights to it: " + std::to_string(had) + " to " +
                                          std::to_string(has));
        }
        expect(after->attributes == before->attributes, who + ": the file's attributes (its ACL) changed");
    }

    static void watchTheLock(FaultyFileSystem& files, std::string& broken) {
        files.before = [&files, &broken](Call call, int, const std::string& path) {
            if (call == Call::Replace && (!files.holdsLock() || files.lockedPath() != path)) {
                broken = "replaced " + path + " holding the lock of '" + files.lockedPath() + "'";
            }
        };
    }

    // Who plays a game: the player, or (one in four, with root at hand) root.
    bool rootPlays() { return rootAtHand_ && below(4) == 0; }

    // One game, with one of its calls failing, or the memory running out at one of them or at
    // any allocation (once, or for good from there), or nothing going wrong.
    void oneGame() {
        const bool root = rootPlays();
        const Expected e = expected(root);
        const std::int32_t score = below(130) - 20;
        const std::string player = randomName().substr(0, 40);
        const auto othersBefore = others();
        const std::optional<Kept> before = kept();
        const bool leftoversBefore = exists(leftover()) || exists(rootsLeftover());

        // 0: none, 1: a call fails, 2: the memory runs out at one, 3: the nth allocation fails,
        // 4: every allocation fails from the nth on.
        const int fault = below(5);
        // Allocations are failed through the system's own calls: the seam's test double keeps
        // books that take memory too.
        FaultyFileSystem faulty;
        FileSystem& files = fault >= 3 ? systemFileSystem() : faulty;
        std::string broken;
        watchTheLock(faulty, broken);
        const int descriptors = openDescriptors();
        std::optional<ordinary_user::AsRoot> asRoot;
        if (root) asRoot.emplace();
        Leaderboard board(name(), ScoreFileLimits{kNameLimit, 300ms}, files);
        std::ostringstream screen;
        board.showRanking(screen);
        const Call call = FaultyFileSystem::ALL_CALLS[below(std::size(FaultyFileSystem::ALL_CALLS))];
        const int nth = faulty.count(call) + 1 + below(3);
        static const int errors[] = {ENOSPC, EIO, EACCES, EDQUOT, ENOLCK};
        const int error = errors[below(5)];
        // A destructor's call (a close, an unlock, a removal) must not throw, nor anything after
        // the file is in place (the folder's sync).
        const bool throwable =
            call != Call::Close && call != Call::Unlock && call != Call::Remove && call != Call::SyncFolder;
        const std::size_t allocation = 1 + static_cast<std::size_t>(below(150));
        std::string description = std::string(root ? "root" : "a game") + " scores " + std::to_string(score) + " as '" +
                                  player + "'";
        if (fault == 1) {
            faulty.failAt(call, nth, FileFailure{FileFailure::Because::Other, FileProblem{FileProblem::Kind::System, error}});
            description += ", " + std::string(FaultyFileSystem::nameOf(call)) + " #" + std::to_string(nth) + " failing (" +
                           std::strerror(error) + ")";
        } else if (fault == 2 && throwable) {
            const auto watch = faulty.before;
            faulty.before = [watch, call, nth](Call made, int n, const std::string& path) {
                watch(made, n, path);
                if (made == call && n == nth) throw std::bad_alloc();
            };
            description += ", the memory running out at " + std::string(FaultyFileSystem::nameOf(call)) + " #" +
                           std::to_string(nth);
        } else if (fault >= 3) {
            description += fault == 3 ? ", allocation #" + std::to_string(allocation) + " failing"
                                      : ", every allocation from #" + std::to_string(allocation) + " on failing";
        }
        step(description);
        YourSide you;
        you.addScore(score);
        std::istringstream in(player + "\n");
        FixedStream prompt;
        FixedStream told;
        bool threw = false;
        if (fault >= 3) allocations::failFrom(allocation, fault == 4);
        try {
            board.recordScore(you, in, prompt, told);
        } catch (...) {
            threw = true;
        }
        allocations::succeedAgain();
        asRoot.reset();
        expect(!threw, "the record let an exception out");

        expect(screen.str() == e.screen, "the ranking shown is not the file's");
        expect(openDescriptors() == descriptors && faulty.stillOpen() == 0, "something was left open");
        expect(broken.empty(), broken);
        Table table = e.table;
        const bool asked = score > table.scores[4];
        const std::string wanted = table.with(asked ? std::optional<std::string>(player.substr(0, kNameLimit)) : std::nullopt, score);
        const std::optional<std::string> now = exists(target()) ? std::optional<std::string>(readAll(target())) : std::nullopt;
        if (!asked) expect(told.str().empty(), "told with no record at stake: " + shown(told.str()));
        const bool written = now == wanted;
        const bool asBefore = (e.old && now == e.old) || (e.had && !e.readable && now) || (!e.had && !now);
        if (fault == 0) {
            if (e.whyNot) {
                expect(asBefore, "a file that could not be written changed");
                if (asked) expect(told.str() == notKept(*e.whyNot), "told " + shown(told.str()) + ", not " + shown(*e.whyNot));
            } else {
                expect(written, "the file is not the table expected: " + shown(now) + ", wanted " + shown(wanted));
                expect(told.str().empty(), "a record kept was told: " + shown(told.str()));
            }
        } else {
            // Kept, and nothing told; or not kept, the file as it was, and the player told.
            const bool toldOnce = told.str().rfind(gbk("新记录未能存入 Score.txt："), 0) == 0 &&
                                  told.str().find('\n') == told.str().size() - 1;
            expect((written && told.str().empty()) || (asBefore && (!asked || toldOnce)),
                   "neither kept nor told: the file holds " + shown(now) + ", told " + shown(told.str()));
            // A game that lived through its fault leaves nothing of its own beside the file, but
            // where the removal was what failed: the next record clears it.
            if (!leftoversBefore && !(fault == 1 && call == Call::Remove)) {
                expect(!exists(leftover()) && !exists(rootsLeftover()), "a game left its temporary file");
            }
        }
        const std::optional<Kept> after = kept();
        if (written && before && after && after->file != before->file) {
            checkAfterWrite(before, root ? "root" : "a game", root, fault == 1 && call == Call::SetGroup);
            expect(!exists(root ? rootsLeftover() : leftover()), "a dead game's leftover was not cleared by the next record");
        }
        expect(others() == othersBefore, "something beside the records was made, changed or removed");
    }

    // A game killed at one of its calls, as a power cut or a kill -9 would end it.
    void killedGame() {
        const bool root = rootPlays();
        const Expected e = expected(root);
        const std::int32_t score = below(100) + 1;
        const int at = below(25) + 1;
        step(std::string(root ? "root's game" : "a game") + " scoring " + std::to_string(score) +
             " is killed at its call #" + std::to_string(at));
        const auto othersBefore = others();
        const pid_t child = ::fork();
        if (child == 0) try {
            if (root && ::seteuid(0) != 0) ::_exit(97);
            FaultyFileSystem files;
            files.before = [&files, at](Call, int, const std::string&) {
                if (files.total() == at) ::raise(SIGKILL);
            };
            Leaderboard board(name(), ScoreFileLimits{kNameLimit, 300ms}, files);
            std::ostringstream ignored;
            board.showRanking(ignored);
            YourSide you;
            you.addScore(score);
            std::istringstream in("Killed\n");
            board.recordScore(you, in, ignored, ignored);
            ::_exit(0);
        } catch (...) {
            ::_exit(98);  // nothing unwinds into the test's frames
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        expect((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 0),
               "the game to be killed failed otherwise: status " + std::to_string(status));
        Table table = e.table;
        const bool asked = score > table.scores[4];
        const std::string wanted = table.with(asked ? std::optional<std::string>("Killed") : std::nullopt, score);
        const std::optional<std::string> now = exists(target()) ? std::optional<std::string>(readAll(target())) : std::nullopt;
        // The old file, the new one, or, where there was none, the empty one made to lock.
        const bool whole = (e.old && now == e.old) || (e.had && !e.readable && now) ||
                           (!e.whyNot && now == wanted) || (!e.had && (!now || now == std::string()));
        expect(whole, "a game killed writing left the file half-written: " + shown(now));
        expect(others() == othersBefore, "a game killed writing left something beside the records");
    }

    // Several games recording at once, against a file of five distinct scores.
    void crowd() {
        if (expected().whyNot) return;
        const int count = below(3) + 2;
        std::vector<std::int32_t> scores;
        std::string table;
        for (int i = 0; i < 5; ++i) table += "Old" + std::to_string(i) + " " + std::to_string(100 - 20 * i) + "\n";
        writeTarget(table);
        std::vector<std::int32_t> all = {100, 80, 60, 40, 20};
        for (int i = 0; i < count; ++i) {
            std::int32_t score = 0;
            do {
                score = below(120) + 1;
            } while (std::find(all.begin(), all.end(), score) != all.end());
            all.push_back(score);
            scores.push_back(score);
        }
        std::string description = "the file holds Old0 100 .. Old4 20; games record at once:";
        for (int i = 0; i < count; ++i) description += " G" + std::to_string(i) + " " + std::to_string(scores[i]);
        step(description);
        const auto othersBefore = others();
        const std::optional<Kept> before = kept();

        Pipe start;
        std::vector<std::pair<pid_t, std::unique_ptr<Pipe>>> games;
        for (int i = 0; i < count; ++i) {
            games.emplace_back(0, std::make_unique<Pipe>());
            Pipe& result = *games.back().second;
            const pid_t child = ::fork();
            if (child == 0) try {
                FaultyFileSystem files;
                std::string broken;
                watchTheLock(files, broken);
                Leaderboard board(name(), ScoreFileLimits{kNameLimit, 5s}, files);
                std::ostringstream ignored;
                board.showRanking(ignored);
                char go = 0;
                (void)::read(start.fds[0], &go, 1);  // all at once
                YourSide you;
                you.addScore(scores[static_cast<std::size_t>(i)]);
                std::istringstream in("G" + std::to_string(i) + "\n");
                std::ostringstream told;
                board.recordScore(you, in, ignored, told);
                (void)writeAll(result.fds[1], broken + "|" + told.str());
                ::_exit(0);
            } catch (...) {
                ::_exit(98);  // nothing unwinds into the test's frames
            }
            games.back().first = child;
            result.closeWrite();
        }
        for (int i = 0; i < count; ++i) (void)::write(start.fds[1], "g", 1);
        std::vector<std::string> reports;
        for (auto& [child, result] : games) {
            std::string report;
            for (std::string more; !(more = result->readAvailable()).empty();) report += more;
            int status = 0;
            ::waitpid(child, &status, 0);
            expect(WIFEXITED(status) && WEXITSTATUS(status) == 0, "a game failed: status " + std::to_string(status));
            reports.push_back(report);
        }
        // The five best of all, as every record, taken in one at a time, keeps them.
        std::sort(all.begin(), all.end(), std::greater<>());
        all.resize(5);
        const std::vector<Record> now = recordsOf(readAll(target()));
        std::vector<std::int32_t> kept;
        for (const Record& record : now) kept.push_back(record.score.value_or(-1));
        expect(kept == all, "games at once lost a record that belongs in the five best: " + shown(readAll(target())));
        for (int i = 0; i < count; ++i) {
            const std::string& report = reports[static_cast<std::size_t>(i)];
            const std::string broken = report.substr(0, report.find('|'));
            const std::string told = report.substr(report.find('|') + 1);
            expect(broken.empty(), broken);
            const bool in = std::find(all.begin(), all.end(), scores[static_cast<std::size_t>(i)]) != all.end();
            // Not among the five: written and pushed out later, or found outranked, and told.
            expect(told.empty() || (!in && told == notKept(gbk("其他游戏刚存入了更高的分数"))),
                   "G" + std::to_string(i) + " was told " + shown(told));
        }
        checkAfterWrite(before, "games at once");
        expect(others() == othersBefore, "games at once touched something beside the records");
    }

    fs::path root_;
    std::mt19937 pick_;
    unsigned seed_;
    const bool rootAtHand_ = ordinary_user::rootAtHand();
    std::set<gid_t> groups_;  // the player's
    Link link_ = Link::None;
    std::vector<std::string> steps_;
    std::string failures_;
};

TEST(ScoreFileModel, EveryRecordIsKeptOrToldAndNothingElseIsTouched) {
    for (const unsigned seed : seedsToRun("REVERSI_SCORE_MODEL_SEED", kSeeds)) {
        std::cout << "seed " << seed << "\n";
        TempDir dir;
        ordinary_user::giveAway(dir.path());
        const std::string report = ordinary_user::runWithRootAtHand(
            [&] {
                ::umask(022);
                return ModelRun(dir.path(), seed).play();
            },
            {kGames});
        // Root takes back what the run left, whatever its rights.
        for (const auto& entry : fs::recursive_directory_iterator(dir.path(), fs::directory_options::skip_permission_denied)) {
            ::chmod(entry.path().c_str(), 0700);
        }
        ::chmod(dir.path().c_str(), 0700);
        EXPECT_TRUE(report.empty()) << report << "replay with REVERSI_SCORE_MODEL_SEED=" << seed;
    }
}

}  // namespace
