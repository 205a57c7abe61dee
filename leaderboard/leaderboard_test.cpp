#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "leaderboard/leaderboard.h"
#include "tests/support/gbk.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kRule = "---------------------------\n";
const std::string kHeader = kRule + gbk("当前排行: ") + "\n" + kRule;
const std::string kPrompt = gbk("新记录！大侠的名字：");
const std::string kInitialFile = "NoName 0\nNoName 0\nNoName 0\nNoName 0\nNoName 0\n";

std::string ranking(const std::string& lines) { return kHeader + lines + kRule; }

struct Case {
    const char* name;
    std::optional<std::string> fileBefore;  // nullopt: no file
    std::int32_t score;
    std::string input;         // what the player types at the name prompt
    std::string screen;        // the ranking printed before the score is offered
    bool prompted;
    std::string fileAfter;
    std::string inputLeft;     // what the menu reads next
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LeaderboardSeries : public ::testing::TestWithParam<Case> {};

// The menu's order at the end of games against the computer: the ranking, then the offer.
TEST_P(LeaderboardSeries, ShowsTheRankingThenRecordsTheScore) {
    const Case& c = GetParam();
    TempDir dir;
    if (c.fileBefore) dir.write("Score.txt", *c.fileBefore);
    Leaderboard board(dir.file("Score.txt"));
    YourSide you;
    you.addScore(c.score);
    std::ostringstream screen;
    board.showRanking(screen);
    EXPECT_EQ(screen.str(), c.screen);

    std::istringstream in(c.input);
    std::ostringstream prompt;
    std::ostringstream told;
    board.recordScore(you, in, prompt, told);
    EXPECT_EQ(prompt.str(), c.prompted ? kPrompt : "");
    EXPECT_EQ(told.str(), "") << "a record kept is nothing to tell";
    EXPECT_EQ(dir.read("Score.txt"), asTextFile(c.fileAfter));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.inputLeft);
}

const std::string kNoRanking = kHeader + gbk("当前没有排行") + "\n" + kRule;
const std::string kInitialRanking =
    ranking("1.NoName 0\n2.NoName 0\n3.NoName 0\n4.NoName 0\n5.NoName 0\n");
const std::string kFifties = "a 50\nb 40\nc 30\nd 20\ne 10\n";
const std::string kHostileNames = std::string("a\x1b]0;PWNED\x07" "b 50\nx\x01y 40\ndel\x7f 30\n"
                                              "c1\x81\x30\x83\x37" "2J 20\nnul") +
                                  '\0' + "x 10\n";
const std::string kLongName(NAME_MAX_BYTES + 1000, 'n');

INSTANTIATE_TEST_SUITE_P(
    Files, LeaderboardSeries,
    ::testing::Values(
        Case{"NoFileFirstRecord", std::nullopt, 12, "W\n", kNoRanking, true,
             "W 12\nNoName 0\nNoName 0\nNoName 0\nNoName 0\n", "\n"},
        Case{"NoFileScoreZeroCreatesTheFile", std::nullopt, 0, "", kNoRanking, false,
             kInitialFile, ""},
        Case{"NoFileNegativeScore", std::nullopt, -7, "x\n", kNoRanking, false, kInitialFile,
             "x\n"},
        Case{"EqualToFifthIsNoRecordButRewrites", kInitialFile, 0, "", kInitialRanking, false,
             kInitialFile, ""},
        Case{"NewThirtyGoesBelowTheOldThirty", kFifties, 30, "f\n",
             ranking("1.a 50\n2.b 40\n3.c 30\n4.d 20\n5.e 10\n"), true,
             "a 50\nb 40\nc 30\nf 30\nd 20\n", "\n"},
        Case{"NewTopScore", kFifties, 99, "top\n",
             ranking("1.a 50\n2.b 40\n3.c 30\n4.d 20\n5.e 10\n"), true,
             "top 99\na 50\nb 40\nc 30\nd 20\n", "\n"},
        Case{"NameOfTwoWordsKeepsTheFirst", kInitialFile, 5, "  Li Lei\n3\n", kInitialRanking,
             true, "Li 5\nNoName 0\nNoName 0\nNoName 0\nNoName 0\n", " Lei\n3\n"},
        Case{"ChineseNameIsStoredAsGbk", kInitialFile, 5, gbk("大侠 \n"), kInitialRanking, true,
             gbk("大侠 5\n") + "NoName 0\nNoName 0\nNoName 0\nNoName 0\n", " \n"},
        Case{"UnsortedFileIsShownAsItIsAndGetsOnePass", "a 1\nb 5\nc 3\nd 9\ne 2\n", 4, "n\n",
             ranking("1.a 1\n2.b 5\n3.c 3\n4.d 9\n5.e 2\n"), true,
             "d 9\na 1\nb 5\nc 3\nn 4\n", "\n"},
        Case{"ShortFileGivesEmptyNamesWithOldScores", "a 3\nb 2\nc 1\n", 0, "",
             ranking("1.a 3\n2.b 2\n3.c 1\n4. 0\n5. 0\n"), false,
             "a 3\nb 2\nc 1\nNoName 0\nNoName 0\n", ""},
        // A damaged line costs its own place's score and nothing else.
        Case{"WordWhereAScoreShouldBe", "a 3\nb two\nc 1\n", 0, "",
             ranking("1.a 3\n2.b 0\n3.c 1\n4. 0\n5. 0\n"), false,
             "a 3\nc 1\nb 0\nNoName 0\nNoName 0\n", ""},
        Case{"ScoreTooLargeForThirtyTwoBitsAndANameOfTwoWords",
             "A 50\nB 99999999999999999999\nC 40\nD 30\nE -10\n", 5, "Bob\n",
             ranking("1.A 50\n2.B 0\n3.C 40\n4.D 30\n5.E -10\n"), true,
             "A 50\nC 40\nB 0\nD 30\nBob 5\n", "\n"},
        Case{"BlankLinesTakeNoPlaceAndTheRestOfALineIsIgnored",
             "\n  \t\r\na 9 extra words\n\r\n\vb +8\x01 x\nc 007\nd -2147483648\ne 2147483647z\n", 0, "",
             ranking("1.a 9\n2.b 8\n3.c 7\n4.d -2147483648\n5.e 2147483647\n"), false,
             "e 2147483647\na 9\nb 8\nc 7\nd -2147483648\n", ""},
        Case{"CrLfLineEnds", "a 50\r\nb 40\r\nc 30\r\nd 20\r\ne 10\r\n", 0, "",
             ranking("1.a 50\n2.b 40\n3.c 30\n4.d 20\n5.e 10\n"), false, kFifties, ""},
        // The names reach the screen without their control bytes and stay in the file as
        // they were; the GB18030 form of a C1 control is no control in GBK and is shown as is
        // (the UTF-8 layer shows it as "?").
        Case{"ControlBytesInNamesAreShownAsQuestionMarks", kHostileNames, 60, "new\n",
             ranking("1.a?]0;PWNED?b 50\n2.x?y 40\n3.del? 30\n4.c1\x81\x30\x83\x37" "2J 20\n"
                     "5.nul?x 10\n"),
             true, "new 60\n" + kHostileNames.substr(0, kHostileNames.rfind("nul")), "\n"},
        Case{"ALongNameKeepsItsFirstBytesAndTheInputStaysInStep", kInitialFile, 5,
             kLongName + " next\n", kInitialRanking, true,
             kLongName.substr(0, NAME_MAX_BYTES) + " 5\nNoName 0\nNoName 0\nNoName 0\nNoName 0\n",
             " next\n"},
        Case{"ALongNameInTheFileKeepsItsFirstBytes", kLongName + " 7\nb 3\n", 0, "",
             ranking("1." + kLongName.substr(0, NAME_MAX_BYTES) + " 7\n2.b 3\n3. 0\n4. 0\n5. 0\n"),
             false, kLongName.substr(0, NAME_MAX_BYTES) + " 7\nb 3\nNoName 0\nNoName 0\nNoName 0\n", ""},
        Case{"EndOfInputAtTheNamePromptKeepsTheRecordAsNoName", kFifties, 15, "  ",
             ranking("1.a 50\n2.b 40\n3.c 30\n4.d 20\n5.e 10\n"), true,
             "a 50\nb 40\nc 30\nd 20\nNoName 15\n", ""}));

// Files far larger than any buffer the game reads with: every record is read, whatever stands
// between, a huge name is cut, and no score is altered by where a read happens to end. (Made in
// the test, not in the table above: every test process would build them otherwise.)
TEST(Leaderboard, EveryRecordOfAHugeFileIsReadAndNoneAltered) {
    const std::size_t tenMegabytes = 10 * 1000 * 1000;
    std::string blankLines;
    while (blankLines.size() < tenMegabytes) blankLines += "   \t  \r\n\n";
    const std::string hugeWord(tenMegabytes, 'x');
    const std::string cutWord = hugeWord.substr(0, NAME_MAX_BYTES);
    struct {
        const char* name;
        std::string file;
        std::string shown;
        std::string after;  // once a score of 0 is offered: the file rewritten from the table
    } const cases[] = {
        {"records far apart", "Ann 9\n" + blankLines + "Bob 7\n", "1.Ann 9\n2.Bob 7\n3. 0\n4. 0\n5. 0\n",
         "Ann 9\nBob 7\nNoName 0\nNoName 0\nNoName 0\n"},
        {"a record past the first mebibyte", std::string(1024 * 1024 - 3, '\n') + "Bob 123456\n",
         "1.Bob 123456\n2. 0\n3. 0\n4. 0\n5. 0\n", "Bob 123456\nNoName 0\nNoName 0\nNoName 0\nNoName 0\n"},
        {"a huge name", "A 5\n" + hugeWord + " 9\nC 7\n", "1.A 5\n2." + cutWord + " 9\n3.C 7\n4. 0\n5. 0\n",
         cutWord + " 9\nA 5\nC 7\nNoName 0\nNoName 0\n"},
        {"a huge line without a score", "A 5\n" + hugeWord + "\nC 7\n", "1.A 5\n2." + cutWord + " 0\n3.C 7\n4. 0\n5. 0\n",
         "C 7\nA 5\n" + cutWord + " 0\nNoName 0\nNoName 0\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("Score.txt", c.file);
        Leaderboard board(dir.file("Score.txt"));
        std::ostringstream screen;
        board.showRanking(screen);
        EXPECT_EQ(screen.str(), ranking(c.shown)) << c.name;
        YourSide you;
        std::istringstream in;
        board.recordScore(you, in, screen, screen);
        EXPECT_EQ(dir.read("Score.txt"), asTextFile(c.after)) << c.name;
    }
}

// Whatever came in at the name prompt (a pipe or a terminal in any locale, bytes that are no
// text), Score.txt keeps GBK alone; a name longer than what is kept, typed or in the file, is
// cut between two characters.
TEST(Leaderboard, ANameIsKeptAsGbkAndCutBetweenCharacters) {
    const std::string fresh = " 5\nNoName 0\nNoName 0\nNoName 0\nNoName 0\n";
    const struct {
        const char* what;
        std::string typed;
        std::size_t limit;
        std::string kept;
    } cases[] = {
        {"Chinese", gbk("张三"), NAME_MAX_BYTES, gbk("张三")},
        {"bytes no encoding starts with", "\xFF\xFE", NAME_MAX_BYTES, "??"},
        {"a lead byte alone at the end", "a\xD6", NAME_MAX_BYTES, "a?"},
        {"a four-byte GB18030 form", "\x81\x30\x8A\x31", NAME_MAX_BYTES, "?"},
        {"cut through a character", "a" + gbk("中中"), 4, "a" + gbk("中")},
        {"cut between two characters", gbk("中中") + "x", 4, gbk("中中")},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Leaderboard board(dir.file("Score.txt"), ScoreFileLimits{c.limit, std::chrono::milliseconds(200)});
        YourSide you;
        you.addScore(5);
        std::istringstream in(c.typed + "\n");
        std::ostringstream out;
        std::ostringstream told;
        board.recordScore(you, in, out, told);
        EXPECT_EQ(dir.read("Score.txt"), asTextFile(c.kept + fresh)) << c.what;
        EXPECT_EQ(told.str(), "") << c.what;
    }
    TempDir dir;
    dir.write("Score.txt", "a" + gbk("中中") + " 9\n" + gbk("中中") + "x 8\n");
    Leaderboard board(dir.file("Score.txt"), ScoreFileLimits{4, std::chrono::milliseconds(200)});
    std::ostringstream screen;
    board.showRanking(screen);
    EXPECT_EQ(screen.str(), ranking("1.a" + gbk("中") + " 9\n2." + gbk("中中") + " 8\n3. 0\n4. 0\n5. 0\n"));
}

TEST(Leaderboard, ShortFileKeepsTheOldInMemoryScoresOfTheMissingPlaces) {
    TempDir dir;
    dir.write("Score.txt", kFifties);
    Leaderboard board(dir.file("Score.txt"));
    std::ostringstream ignored;
    board.showRanking(ignored);
    dir.write("Score.txt", "x 7\ny 6\nz 5\n");
    std::ostringstream screen;
    board.showRanking(screen);
    EXPECT_EQ(screen.str(), ranking("1.x 7\n2.y 6\n3.z 5\n4. 20\n5. 10\n"));
}

// A file edited by hand or damaged, read over a table shown before (p 9, q 8, r 7, s 6, t 5):
// a line that is damaged costs only its own score, which the place keeps from before; every
// record on a line of its own is read.
TEST(Leaderboard, EachLineIsARecordAndADamagedScoreKeepsThePlacesScore) {
    struct {
        const char* file;
        const char* shown;
    } const cases[] = {
        {"A x\nB 2\n", "1.A 9\n2.B 2\n3. 7\n4. 6\n5. 5\n"},
        {"A 50\nB 99999999999999999999\nC 40\nMary Ann 45\nE 20\n", "1.A 50\n2.B 8\n3.C 40\n4.Mary 6\n5.E 20\n"},
        {"x 7\ny two\nz 5\n", "1.x 7\n2.y 8\n3.z 5\n4. 6\n5. 5\n"},
        {"x 7\ny 2147483648\nz -2147483649\n", "1.x 7\n2.y 8\n3.z 7\n4. 6\n5. 5\n"},
        {"x 7\ny -\nz +x\nw --1\nv 1-\n", "1.x 7\n2.y 8\n3.z 7\n4.w 6\n5.v 1\n"},
        {"x 7\ny\nz 0000000000000000000042\n", "1.x 7\n2.y 8\n3.z 42\n4. 6\n5. 5\n"},
        {"x\r7\r\ny\f-3\v\n\r\n\t\n", "1.x 7\n2.y -3\n3. 7\n4. 6\n5. 5\n"},
        {"a 1\nb 2\nc 3\nd 4\ne 5\nf 6\n", "1.a 1\n2.b 2\n3.c 3\n4.d 4\n5.e 5\n"},
        {"", "1. 9\n2. 8\n3. 7\n4. 6\n5. 5\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("Score.txt", "p 9\nq 8\nr 7\ns 6\nt 5\n");
        Leaderboard board(dir.file("Score.txt"));
        std::ostringstream ignored;
        board.showRanking(ignored);
        dir.write("Score.txt", c.file);
        std::ostringstream screen;
        board.showRanking(screen);
        EXPECT_EQ(screen.str(), ranking(c.shown)) << "Score.txt held:\n" << c.file;
    }
}

TEST(Leaderboard, WhatItWritesReadsBackAsTheSameTable) {
    TempDir dir;
    dir.write("Score.txt", "a 0\nb 0\nc 0\nd 0\ne -10\n");  // room for a negative record
    Leaderboard board(dir.file("Score.txt"));
    YourSide you;
    you.addScore(-3);
    std::ostringstream ignored;
    board.showRanking(ignored);
    std::istringstream name(gbk("张三\n"));
    board.recordScore(you, name, ignored, ignored);
    Leaderboard again(dir.file("Score.txt"));
    std::ostringstream screen;
    again.showRanking(screen);
    EXPECT_EQ(screen.str(), ranking("1.a 0\n2.b 0\n3.c 0\n4.d 0\n5." + gbk("张三") + " -3\n"));
    for (int place = 1; place <= 5; ++place) {
        EXPECT_EQ(again.name(place), board.name(place)) << place;
        EXPECT_EQ(again.score(place), board.score(place)) << place;
    }
}

// Another game wrote the file between this game's ranking and its record.
struct RecordAfterAnotherGame : ::testing::Test {
    TempDir dir;
    Leaderboard board{dir.file("Score.txt")};
    YourSide you;
    std::ostringstream screen;
    std::ostringstream told;

    void showThenWrite(const std::string& before, const std::string& meanwhile) {
        dir.write("Score.txt", before);
        board.showRanking(screen);
        dir.write("Score.txt", meanwhile);
    }
    void record(std::int32_t score, const std::string& name) {
        you.addScore(score);
        std::istringstream in(name + "\n");
        board.recordScore(you, in, screen, told);
    }
};

TEST_F(RecordAfterAnotherGame, TheRecordJoinsWhatTheFileHoldsNow) {
    showThenWrite(kFifties, "z 60\na 50\nb 40\nc 30\nd 20\n");
    record(35, "me");
    EXPECT_EQ(dir.read("Score.txt"), asTextFile("z 60\na 50\nb 40\nme 35\nc 30\n"));
    EXPECT_EQ(told.str(), "");
}

// The player was promised a place when asked for a name: a record that lost it meanwhile is
// not written, and the player hears why.
TEST_F(RecordAfterAnotherGame, AScoreNoLongerAmongTheFiveIsNotWrittenAndTheRecordTold) {
    for (const std::int32_t score : {35, 50}) {  // below the new fifth place, and equal to it
        const std::string meanwhile = "z 90\ny 80\nx 70\nw 60\nv 50\n";
        showThenWrite(kFifties, meanwhile);
        screen.str("");
        told.str("");
        you = YourSide();
        record(score, "me");
        EXPECT_NE(screen.str().find(kPrompt), std::string::npos) << score;  // it ranked when it was asked
        EXPECT_EQ(dir.read("Score.txt"), meanwhile) << score;
        EXPECT_EQ(told.str(), score == 50 ? gbk("新记录未能存入 Score.txt：其他游戏刚存入了同样高的分数，先存入的排在前面\n")
                                          : gbk("新记录未能存入 Score.txt：其他游戏刚存入了更高的分数\n"))
            << score;
    }
}

// The table's contract holds where developers build and test: a place outside 1..5 stops the
// program there, rather than read past the table.
TEST(LeaderboardDeathTest, APlaceOutsideTheTableIsAFaultTheBuildCatches) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions compiled out (NDEBUG): a Release build of the tests";
#else
    const Leaderboard board("Score.txt");
    EXPECT_DEATH((void)board.name(6), "place");
    EXPECT_DEATH((void)board.score(0), "place");
#endif
}

TEST(Leaderboard, ADirectoryInPlaceOfTheFileIsNoRankingAndIsLeftAlone) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "Score.txt");
    Leaderboard board(dir.file("Score.txt"));
    YourSide you;
    std::ostringstream screen;
    board.showRanking(screen);
    EXPECT_EQ(screen.str(), kNoRanking);
    std::istringstream in;
    board.recordScore(you, in, screen, screen);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Score.txt"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temp
}

}  // namespace
