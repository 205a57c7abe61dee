// Test helper: the pieces of the screens that the dialogue tests look for, as GBK bytes written
// out here (not taken from the game's own texts), and the board as a player sees it, drawn here
// and not by the game's drawing code.
#pragma once

#include <string>

#include "tests/support/boards.h"
#include "tests/support/gbk.h"

inline const std::string kClear = "\x1b[H\x1b[2J\x1b[3J";
inline const std::string kChoicePrompt = gbk("您的选择：");
inline const std::string kNamePrompt = gbk("新记录！大侠的名字：");
inline const std::string kStartPressKey = gbk("　　　　　　　开始游戏(按任意键继续)...");
inline const std::string kYourPrompt = gbk("　　　　Your set (行与列): ");
inline const std::string kAiPrompt = gbk("　　　　AI set (行与列): ");
inline const std::string kPass = gbk("　　　　Yours noset...\n");
inline const std::string kPlayAgain = gbk("　　　　是否继续下一次游戏（Y/N）: ");
inline const std::string kAgain = "\n" + kPlayAgain;
inline const std::string kBoardTop = gbk("　　　　┌");

// The results of a game against the computer, and of two players.
inline const std::string kWinOnCount = gbk("　　　　唉！真失败！您赢了！");
inline const std::string kLossOnCount = gbk("　　　　你个大笨蛋！输了吧！哈哈！");
inline const std::string kDrawVsComputer = gbk("　　　　讨厌啊！平局！");
inline const std::string kWinByWipeOut = gbk("　　　　恭喜你！您赢了！");
inline const std::string kLossByWipeOut = gbk("　　　　很遗憾，您输了！");
inline const std::string kFirstPlayerWins = gbk("　　　　Your方胜利");
inline const std::string kSecondPlayerWins = gbk("　　　　AI方胜利");
inline const std::string kTwoPlayerDraw = gbk("　　　　平局");

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The board drawn from a picture ('X' ●, 'O' ○, '.' empty) with the two counts.
inline std::string drawn(const Picture& rows, int black, int white) {
    const char* const numbers[] = {"⒈", "⒉", "⒊", "⒋", "⒌", "⒍", "⒎", "⒏"};
    const std::string rule = "　　　　├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┤\n";
    const std::string labels = "　　　　│□│⒈│⒉│⒊│⒋│⒌│⒍│⒎│⒏│□│\n";
    std::string utf8 = "　　　　┌─┬─┬─┬─┬─┬─┬─┬─┬─┬─┐\n" + labels;
    for (int row = 0; row < 8; ++row) {
        utf8 += rule + "　　　　│" + numbers[row] + "│";
        for (int col = 0; col < 8; ++col) {
            const char c = rows[row][col];
            utf8 += std::string(c == 'X' ? "●" : c == 'O' ? "○" : "　") + (col < 7 ? "│" : "");
        }
        utf8 += std::string("│") + numbers[row] + "│";
        if (row == 3) utf8 += "      Your (●): " + std::to_string(black);
        if (row == 4) utf8 += "      AI (○): " + std::to_string(white);
        utf8 += "\n";
    }
    utf8 += rule + labels + "　　　　└─┴─┴─┴─┴─┴─┴─┴─┴─┴─┘\n";
    return gbk(utf8);
}

// The board a side holds, drawn so, with the two counts.
inline std::string drawn(const SideBoard& side, int black, int white) {
    const std::string cells = cellsPicture(side);
    std::string rows[8];
    Picture picture;
    for (int row = 0; row < 8; ++row) {
        rows[row] = cells.substr(static_cast<std::size_t>(row) * 9, 8);
        picture[static_cast<std::size_t>(row)] = rows[row].c_str();
    }
    return drawn(picture, black, white);
}

// What stands on one screen: the text from `from` up to the next clear (or the end).
inline std::string screenFrom(const std::string& text, std::size_t from) {
    return text.substr(from, text.find(kClear, from) - from);
}
