#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/menu.h"
#include "dialogue/screen.h"
#include "tests/support/games.h"
#include "tests/support/gbk.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kTitle = "                  " + gbk("黑白棋") + "  v1.1\n\n";
const std::string kFirstMenu = gbk("1.人机对战\n2.玩家对战\n3.排行榜\n4.退出\n\n您的选择：");
const std::string kLaterMenu = gbk("\n1.开始游戏\n2.玩家对战\n3.排行榜\n4.退出\n\n您的选择：");
const std::string kGoodbye = "\n" + gbk("　　　　游戏结束...") + "\n";
const std::string kRule = "---------------------------\n";
const std::string kNoRanking = kRule + gbk("当前排行: ") + "\n" + kRule + gbk("当前没有排行") + "\n" + kRule;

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
    EXPECT_EQ(d.player.waits, (std::vector<std::string>{gbk("您的选择："), ""}));
    EXPECT_FALSE(s.dir.exists("Score.txt"));
}

TEST(Menu, OtherChoicesShowTheLaterMenuAndBlanksBeforeAChoiceAreSkipped) {
    Session s;
    Dialogue d({"x\n5\n0\n \t 3\n4\n\n"});
    EXPECT_EQ(runMenu(s.ai, s.you, s.leaderboard, d.in, d.out, d.err), 0);
    EXPECT_EQ(d.screen.text,
              kTitle + kFirstMenu + kLaterMenu + kLaterMenu + kLaterMenu + kNoRanking + kLaterMenu + kGoodbye);
    EXPECT_FALSE(s.dir.exists("Score.txt"));
}

TEST(Menu, OnlyTheFirstCharacterIsTheChoiceAndTheRestFeedsTheKeyWaits) {
    Session s;
    GreedyPlayers moves(s.ai, s.you, true, Aim::Random, 1);
    Dialogue d({"12\n"}, [&](const std::string& prompt) {
        if (endsWith(prompt, gbk("您的选择："))) return std::string("4\n\n");
        if (endsWith(prompt, gbk("新记录！大侠的名字："))) return std::string("Me\n");
        return moves(prompt);
    });
    runMenu(s.ai, s.you, s.leaderboard, d.in, d.out, d.err);
    ASSERT_GE(d.player.waits.size(), 2u);
    EXPECT_EQ(d.player.waits[1], text::YOUR_PROMPT);  // no wait at the start screen
}

// The scores a series of games printed: each start screen's and each between-games line's.
std::vector<int> printedScores(const std::string& screen) {
    std::vector<int> scores;
    const std::regex score("(?:" + gbk("您的当前分数为: ") + ")(-?[0-9]+)");
    for (auto it = std::sregex_iterator(screen.begin(), screen.end(), score); it != std::sregex_iterator(); ++it) {
        scores.push_back(std::stoi((*it)[1]));
    }
    return scores;
}

TEST(Menu, RunningScoreCarriesAcrossGamesAndVisitsWhileTwoPlayerGamesLeaveIt) {
    Session s;
    // Against the computer: a loss on wipe-out (-2), then a win on wipe-out (+5); then a
    // two-player game; then one more game against the computer.
    const std::vector<std::string> choices = {"1\n", "2\n", "1\n", "4\n\n"};
    const std::vector<std::string> replies = {"y\n", "n\n", "n\n", "n\n"};
    std::size_t choice = 0;
    std::size_t reply = 0;
    int game = 0;
    std::unique_ptr<GreedyPlayers> moves;
    Dialogue d({}, [&](const std::string& prompt) -> std::string {
        if (endsWith(prompt, gbk("您的选择："))) return choices.at(choice++);
        if (endsWith(prompt, gbk("新记录！大侠的名字："))) return "Me\n";
        if (endsWith(prompt, text::PLAY_AGAIN)) return replies.at(reply++);
        if (endsWith(prompt, text::START_PRESS_KEY)) {
            const bool vsComputer = game != 2;
            moves = std::make_unique<GreedyPlayers>(s.ai, s.you, vsComputer,
                                                    game == 0 ? Aim::FewestBlack : Aim::FewestWhite,
                                                    game == 1 ? 33 : 5);
            ++game;
            return "\n";
        }
        return moves ? (*moves)(prompt) : std::string();  // no game started: no answer
    });
    EXPECT_EQ(runMenu(s.ai, s.you, s.leaderboard, d.in, d.out, d.err), 0);
    const std::string& screen = d.screen.text;
    EXPECT_EQ(game, 4);

    // start of game 1, between games 1 and 2, start of game 2, start of game 4
    EXPECT_EQ(printedScores(screen), (std::vector<int>{0, -2, -2, 3}));
    // Game 4 moves the total on from 3 by its own result.
    const std::string lastGame = screen.substr(screen.rfind(text::START_PRESS_KEY));
    int change = 0;
    for (const auto& [message, delta] : {std::pair{text::WIN_ON_COUNT, 5}, {text::WIN_BY_WIPE_OUT, 5},
                                         {text::LOSS_ON_COUNT, -5}, {text::LOSS_BY_WIPE_OUT, -2}}) {
        if (lastGame.find(message) != std::string::npos) change = delta;
    }
    EXPECT_EQ(s.you.score(), 3 + change);
    EXPECT_NE(screen.find(text::PLAY_AGAIN + gbk("　　　　您的当前分数为: -2") + "\n\n" + CLEAR_SCREEN),
              std::string::npos);

    // After the computer series: the ranking first (the old table), then the offer of 3.
    const std::string rankingThenPrompt = kNoRanking + gbk("新记录！大侠的名字：") + kLaterMenu;
    EXPECT_NE(screen.find(rankingThenPrompt), std::string::npos);
    // After the two-player game: the ranking, now from the file, and no offer.
    EXPECT_EQ(d.err.str(), "") << "the record was kept: nothing to tell";
    const std::string afterTwoPlayers = text::PLAY_AGAIN + kRule + gbk("当前排行: ") + "\n" + kRule +
                                        "1.Me 3\n2.NoName 0\n3.NoName 0\n4.NoName 0\n5.NoName 0\n" +
                                        kRule + kLaterMenu;
    EXPECT_NE(screen.find(afterTwoPlayers), std::string::npos);
}

TEST(Menu, TwoPlayerSeriesSaysOneMoreGameBetweenGamesAndEndsWithTheRanking) {
    Session s;
    const std::vector<std::string> replies = {"y\n", "n\n"};
    std::size_t reply = 0;
    std::unique_ptr<GreedyPlayers> moves;
    Dialogue d({"2\n"}, [&](const std::string& prompt) -> std::string {
        if (endsWith(prompt, gbk("您的选择："))) return "4\n\n";
        if (endsWith(prompt, text::PLAY_AGAIN)) return replies.at(reply++);
        if (endsWith(prompt, text::START_PRESS_KEY)) {
            moves = std::make_unique<GreedyPlayers>(s.ai, s.you, false, Aim::Random, 7);
            return "\n";
        }
        return moves ? (*moves)(prompt) : std::string();  // no game started: no answer
    });
    EXPECT_EQ(runMenu(s.ai, s.you, s.leaderboard, d.in, d.out, d.err), 0);
    EXPECT_EQ(reply, 2u);
    EXPECT_NE(d.screen.text.find(text::PLAY_AGAIN + gbk("　　　　再来一局...") + "\n" + CLEAR_SCREEN),
              std::string::npos);
    EXPECT_NE(d.screen.text.find(text::PLAY_AGAIN + kNoRanking + kLaterMenu), std::string::npos);
    EXPECT_EQ(d.screen.text.find(gbk("新记录！大侠的名字：")), std::string::npos);
    EXPECT_FALSE(s.dir.exists("Score.txt"));
    EXPECT_EQ(s.you.score(), 0);
}

}  // namespace
