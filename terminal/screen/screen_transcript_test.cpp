/*
 * Checks that a transcript replays what the screen shows after its last clear, by feeding it game
 * writes and typed lines in order and comparing the rendered bytes. Whatever was fed earlier
 * decides the later answers, so the order of the calls is part of each case. The same recorded GBK
 * is rendered through different speakers, which shows that encoding and padding are chosen at
 * drawing time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialogue/screen.h"
#include "encoding/gb_to_utf8.h"
#include "terminal/screen/screen_transcript.h"
#include "tests/support/gbk.h"

namespace {

// A null transcoder lets the bytes through unchanged, so comparing against it shows exactly what
// was kept.
const ScreenTranscript::Speaker kAsItIs = [] { return std::unique_ptr<Transcoder>(); };
const ScreenTranscript::Speaker kUtf8Narrow = [] { return std::make_unique<GbToUtf8>(AmbiguousWidth::Narrow); };

TEST(ScreenTranscript, KeepsTheScreenSinceItsLastClearTheGamesTextAndTheTypedLines) {
    ScreenTranscript transcript;
    transcript.gameWrote(gbk("菜单\n"));
    EXPECT_EQ(transcript.render(kAsItIs), gbk("菜单\n"));
    const std::string clear = CLEAR_SCREEN;
    // The old words and the first four bytes of the clear must both be gone from the result once
    // the second write completes the sequence.
    transcript.gameWrote(gbk("旧的") + clear.substr(0, 4));  // a clear cut between two writes
    transcript.gameWrote(clear.substr(4) + gbk("　│●│\nYour set: "));
    transcript.lineTyped("3 4\n");
    transcript.gameWrote(gbk("○"));
    EXPECT_TRUE(transcript.whole());
    EXPECT_EQ(transcript.render(kAsItIs), gbk("　│●│\nYour set: ") + "3 4\n" + gbk("○"));
    EXPECT_EQ(transcript.render(kUtf8Narrow), "　│ ● │\nYour set: 3 4\n○");
}

TEST(ScreenTranscript, AScreenTooLargeToKeepIsNotDrawnAgainUntilTheNextClear) {
    ScreenTranscript transcript;
    transcript.gameWrote("start\n");
    // The six bytes of "start\n" are already kept, so this line brings the total to LIMIT + 6.
    transcript.lineTyped(std::string(ScreenTranscript::LIMIT, 'x'));
    EXPECT_FALSE(transcript.whole());
    transcript.gameWrote("more");
    EXPECT_FALSE(transcript.whole());
    transcript.gameWrote(std::string(CLEAR_SCREEN) + "board");
    EXPECT_TRUE(transcript.whole());
    EXPECT_EQ(transcript.render(kAsItIs), "board");
}

// The board's lines are those with its strokes: how wide the widest of them is drawn, and the
// screen with a text where the board stood, the rest as it was.
TEST(ScreenTranscript, KnowsTheBoardsWidthAndDrawsTheScreenWithoutIt) {
    ScreenTranscript transcript;
    transcript.gameWrote(gbk("　┌─┬─┐\n　│●│○│      Your (●): 12\n　└─┴─┘\nYour set: "));
    transcript.lineTyped("9 9\n");
    transcript.gameWrote(gbk("error\nYour set: "));
    TerminalColumns narrow(Encoding::Utf8, AmbiguousWidth::Narrow);
    // 　┌───┬───┐: 2 + 9; the counts' line, 　│ ● │ ○ │ and the rest: 2 + 9 + 6 + 12
    EXPECT_EQ(transcript.boardColumns(kUtf8Narrow, narrow), 2 + 9 + 6 + 12);
    TerminalColumns wide(Encoding::Utf8, AmbiguousWidth::Wide);
    const ScreenTranscript::Speaker utf8Wide = [] { return std::make_unique<GbToUtf8>(AmbiguousWidth::Wide); };
    // Wide needs no padding blanks: │●│○│ is five characters of two columns, 10, and the ● inside
    // the count makes that text 13 instead of 12.
    EXPECT_EQ(transcript.boardColumns(utf8Wide, wide), 2 + 10 + 6 + 13);
    // Ends in its own line end, because the board's lines are dropped together with theirs.
    const std::string instead = gbk("太窄\n");
    EXPECT_EQ(transcript.render(kUtf8Narrow, &instead), "太窄\nYour set: 9 9\nerror\nYour set: ");
    ScreenTranscript menu;
    menu.gameWrote(gbk("1.人机对战\n您的选择："));
    EXPECT_EQ(menu.boardColumns(kUtf8Narrow, narrow), 0) << "no board";
}

}  // namespace
