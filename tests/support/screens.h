// Test helper: the pieces of the match screens that the dialogue tests look for, as GBK bytes.
#pragma once

#include <string>

#include "dialogue/screen.h"
#include "dialogue/texts.h"
#include "tests/support/gbk.h"

inline const std::string kClear = CLEAR_SCREEN;
inline const std::string kYourPrompt = text::YOUR_PROMPT;
inline const std::string kAiPrompt = text::AI_PROMPT;
inline const std::string kPass = gbk("　　　　Yours noset...\n");
inline const std::string kAgain = "\n" + gbk("　　　　是否继续下一次游戏（Y/N）: ");
inline const std::string kBoardTop = gbk("　　　　┌");

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// What stands on one screen: the text from `from` up to the next clear (or the end).
inline std::string screenFrom(const std::string& text, std::size_t from) {
    return text.substr(from, text.find(kClear, from) - from);
}
