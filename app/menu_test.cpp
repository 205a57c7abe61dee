/*
 * Drives runMenu through whole sessions and compares the transcript, the prompts waited at, the
 * running score and the score file. A session has its own TempDir, so no ranking carries over from
 * another test. In the longer sessions a lambda picks the answer by the prompt the output ends
 * with and hands move prompts to the Typist of the game in progress.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/menu.h"
#include "tests/support/games.h"
#include "tests/support/gbk.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kTitle = "                  " + gbk("黑白棋") + "  v1.1\n\n";
const std::string kFirstMenu = gbk("1.人机对战\n2.玩家对战\n3.排行榜\n4.退出\n\n您的选择：");
// The leading line end is the one runMenu prints before it shows the menu again.
const std::string kLaterMenu = gbk("\n1.开始游戏\n2.玩家对战\n3.排行榜\n4.退出\n\n您的选择：");
const std::string kGoodbye = "\n" + gbk("　　　　游戏结束...") + "\n";
const std::string kRule = "---------------------------\n";
const std::string kNoRanking = kRule + gbk("当前排行: ") + "\n" + kRule + gbk("当前没有排行") + "\n" + kRule;

// dir must stay above leaderboard: members are initialised in the order of their declaration, and
// leaderboard's path is taken from dir.
struct Session {
    TempDir dir;
    AiSide ai;
    YourSide you;
    Leaderboard leaderboard{dir.file("Score.txt")};
};

TEST(Menu, FourAtTheFirstMenuSaysGoodbyeAfterTwoKeys) {
    Session s;
    Dialogue d({"4\n", "\n"});
    EXPECT_EQ(runMenu(s.ai, s.you, s.leaderboard, d.in, d.out, d.err), 0);
    EXPECT_EQ(d.screen.text, kTitle + kFirstMenu + kGoodbye);
    // Two reads: the line end after the 4 serves the first key wait without asking for more, and
    // the second wait reads after a finished line, hence the empty prompt.
    EXPECT_EQ(d.player.waits, (std::vector<std::string>{gbk("您的选择："), ""}));
    EXPECT_FALSE(s.dir.exists("Score.txt"));
}

TEST(Menu, OtherChoicesShowTheLaterMenuAndBlanksBeforeAChoiceAreSkipped) {
    Session s;
    // x, 5 and 0 each bring the menu back with nothing else, 3 adds the empty ranking, and the two
    // line ends after the 4 serve the exit's key waits.
    Dialogue d({"x\n5\n0\n \t 3\n4\n\n"});
    EXPECT_EQ(runMenu(s.ai, s.you, s.leaderboard, d.in, d.out, d.err), 0);
    EXPECT_EQ(d.screen.text,
              kTitle + kFirstMenu + kLaterMenu + kLaterMenu + kLaterMenu + kNoRanking + kLaterMenu + kGoodbye);
    EXPECT_FALSE(s.dir.exists("Score.txt"));
}

TEST(Menu, OnlyTheFirstCharacterIsTheChoiceAndTheRestFeedsTheKeyWaits) {
    Session s;
    Typist moves(games::kComputerPasses);
    // The 2 and the line end after it serve the two key waits of the start screen, so the next
    // read is already for black's first move.
    Dialogue d({"12\n"}, [&](const std::string& prompt) {
        if (endsWith(prompt, kChoicePrompt)) return std::string("4\n\n");
        if (endsWith(prompt, kNamePrompt)) return std::string("Me\n");
        return moves(prompt);
    });
    runMenu(s.ai, s.you, s.leaderboard, d.in, d.out, d.err);
    EXPECT_TRUE(moves.allTyped());
    ASSERT_GE(d.player.waits.size(), 2u);
    EXPECT_EQ(d.player.waits[1], kYourPrompt);  // no wait at the start screen
}

// The scores a series of games printed: each start screen's and each between-games line's.
std::vector<int> printedScores(const std::string& screen) {
    std::vector<int> scores;
    // The start screen and the line between games share this wording, so one pattern finds both,
    // in printing order; group 1 is the number.
    const std::regex score("(?:" + gbk("您的当前分数为: ") + ")(-?[0-9]+)");
    for (auto it = std::sregex_iterator(screen.begin(), screen.end(), score); it != std::sregex_iterator(); ++it) {
        scores.push_back(std::stoi((*it)[1]));
    }
    return scores;
}

TEST(Menu, RunningScoreCarriesAcrossGamesAndVisitsWhileTwoPlayerGamesLeaveIt) {
    Session s;
    // Against the computer: a loss on wipe-out (-2), then a win on wipe-out (+5); then a
    // two-player game; then one more game against the computer, a loss on the count (-5).
    const std::vector<std::string> choices = {"1\n", "2\n", "1\n", "4\n\n"};
    const std::vector<std::string> replies = {"y\n", "n\n", "n\n", "n\n"};
    // One list of moves per game, in playing order; the third is for the two-player game.
    const Moves* const lists[] = {&games::kLossByWipeOut, &games::kWinByWipeOut, &games::kAnotherTwoPlayerGame,
                                  &games::kAnotherGame};
    std::size_t choice = 0;
    std::size_t reply = 0;
    std::size_t game = 0;
    std::vector<Typist> typists;
    Dialogue d({}, [&](const std::string& prompt) -> std::string {
        if (endsWith(prompt, kChoicePrompt)) return choices.at(choice++);
        if (endsWith(prompt, kNamePrompt)) return "Me\n";
        if (endsWith(prompt, kPlayAgain)) return replies.at(reply++);
        if (endsWith(prompt, kStartPressKey)) {
            // A new Typist begins with each start screen, so typists.back() belongs to the game in
            // progress and the earlier ones stay for the allTyped() check.
            typists.emplace_back(*lists[game++]);
            return "\n";
        }
        return typists.empty() ? std::string() : typists.back()(prompt);  // no game started: no answer
    });
    EXPECT_EQ(runMenu(s.ai, s.you, s.leaderboard, d.in, d.out, d.err), 0);
    const std::string& screen = d.screen.text;
    ASSERT_EQ(game, 4u);
    for (const Typist& typist : typists) EXPECT_TRUE(typist.allTyped());

    // start of game 1, between games 1 and 2, start of game 2, start of game 4
    EXPECT_EQ(printedScores(screen), (std::vector<int>{0, -2, -2, 3}));
    // Searching from the last start screen ties the loss to game 4, which takes the score from 3
    // to -2.
    EXPECT_NE(screen.substr(screen.rfind(kStartPressKey)).find(kLossOnCount), std::string::npos);
    EXPECT_EQ(s.you.score(), -2);
    EXPECT_NE(screen.find(kPlayAgain + gbk("　　　　您的当前分数为: -2") + "\n\n" + kClear), std::string::npos);

    // After the computer series: the ranking first (the old table), then the offer of 3.
    const std::string rankingThenPrompt = kNoRanking + kNamePrompt + kLaterMenu;
    EXPECT_NE(screen.find(rankingThenPrompt), std::string::npos);
    // After the two-player game: the ranking, now from the file, and no offer.
    EXPECT_EQ(d.err.str(), "") << "the record was kept: nothing to tell";
    const std::string afterTwoPlayers = kPlayAgain + kRule + gbk("当前排行: ") + "\n" + kRule +
                                        "1.Me 3\n2.NoName 0\n3.NoName 0\n4.NoName 0\n5.NoName 0\n" +
                                        kRule + kLaterMenu;
    EXPECT_NE(screen.find(afterTwoPlayers), std::string::npos);
}

TEST(Menu, TwoPlayerSeriesSaysOneMoreGameBetweenGamesAndEndsWithTheRanking) {
    Session s;
    const std::vector<std::string> replies = {"y\n", "n\n"};
    std::size_t reply = 0;
    std::vector<Typist> typists;
    Dialogue d({"2\n"}, [&](const std::string& prompt) -> std::string {
        if (endsWith(prompt, kChoicePrompt)) return "4\n\n";
        if (endsWith(prompt, kPlayAgain)) return replies.at(reply++);
        if (endsWith(prompt, kStartPressKey)) {
            typists.emplace_back(games::kTwoPlayerGame);
            return "\n";
        }
        return typists.empty() ? std::string() : typists.back()(prompt);  // no game started: no answer
    });
    EXPECT_EQ(runMenu(s.ai, s.you, s.leaderboard, d.in, d.out, d.err), 0);
    EXPECT_EQ(reply, 2u);
    ASSERT_EQ(typists.size(), 2u);
    for (const Typist& typist : typists) EXPECT_TRUE(typist.allTyped());
    EXPECT_NE(d.screen.text.find(kPlayAgain + gbk("　　　　再来一局...") + "\n" + kClear), std::string::npos);
    EXPECT_NE(d.screen.text.find(kPlayAgain + kNoRanking + kLaterMenu), std::string::npos);
    // A two-player series never reaches recordScore: no name is asked for, no file is written and
    // the score stays 0.
    EXPECT_EQ(d.screen.text.find(kNamePrompt), std::string::npos);
    EXPECT_FALSE(s.dir.exists("Score.txt"));
    EXPECT_EQ(s.you.score(), 0);
}

}  // namespace
