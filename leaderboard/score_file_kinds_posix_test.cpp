/*
 * Puts a FIFO, a socket and a link to a device in turn where Score.txt should be, and checks that
 * reading gives nothing, that the screen shows no ranking and that recording a score leaves the
 * entry in place. Each kind gets its own temporary folder, so nothing carries over to the next.
 * The second test takes the opposite case, a link whose file is read.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include "leaderboard/leaderboard.h"
#include "leaderboard/read_score_file.h"
#include "tests/support/gbk.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void makeFifo(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); }

void makeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path and its closing zero byte must both fit, hence strictly less: with the 108 bytes
    // Linux gives sun_path, 107 characters is the most strcpy may copy.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    // Binding makes the entry in the folder, and it stays there after the descriptor is closed.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

void linkToDevZero(const std::string& path) { fs::create_symlink("/dev/zero", path); }

// Whatever is not a regular file reads as no ranking, at once (a FIFO without a writer does not
// block the open), and no record replaces it.
TEST(ScoreFileKinds, OnlyARegularFileIsReadAndReplaced) {
    struct Kind {
        const char* name;
        std::function<void(const std::string&)> make;
        fs::file_type type;  // what stands at the name, links followed
    } const kinds[] = {
        {"FIFO", makeFifo, fs::file_type::fifo},
        {"socket", makeSocket, fs::file_type::socket},
        {"link to /dev/zero", linkToDevZero, fs::file_type::character},
    };
    const std::string noRanking = "---------------------------\n" + gbk("当前排行: ") +
                                  "\n---------------------------\n" + gbk("当前没有排行") +
                                  "\n---------------------------\n";
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        TempDir dir;
        const std::string path = dir.file("Score.txt");
        kind.make(path);
        EXPECT_EQ(readScoreFile(path), std::nullopt);

        Leaderboard board(path);
        std::ostringstream screen;
        board.showRanking(screen);
        EXPECT_EQ(screen.str(), noRanking);
        YourSide you;
        // Above the zeros of an empty table, so the score earns a place and recordScore has
        // something to write.
        you.addScore(5);
        std::istringstream in("Winner\n");
        board.recordScore(you, in, screen);
        // The link to /dev/zero counts here as a character device; a table written over any of the
        // three would show as a regular file.
        EXPECT_EQ(fs::status(path).type(), kind.type);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);  // no temporary
    }
}

TEST(ScoreFileKinds, ALinkToARegularFileIsReadAsThatFile) {
    TempDir dir;
    dir.write("table", "a 1\n");
    fs::create_symlink(dir.file("table"), dir.file("Score.txt"));
    EXPECT_EQ(readScoreFile(dir.file("Score.txt")), "a 1\n");
}

}  // namespace
