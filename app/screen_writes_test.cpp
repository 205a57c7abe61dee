// What the game writes between two reads reaches the console in one write. The console's own
// output buffer stands over a device that counts its writes, and the player answers a line at a
// time, as a terminal hands lines over; a line end or a prompt that flushed again would show as
// several writes between two reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/menu.h"
#include "terminal/streams/flushing_output_buffer.h"
#include "terminal/streams/refilling_input_buffer.h"
#include "tests/support/games.h"
#include "tests/support/gbk.h"
#include "tests/support/temp_dir.h"

namespace {

class CountingDevice : public FlushingOutputBuffer {
public:
    ~CountingDevice() override { drain(); }

    std::string text;
    int writes = 0;

protected:
    void pass(std::string_view bytes) override {
        if (bytes.empty()) return;  // nothing reaches the device
        ++writes;
        text += bytes;
        checkNotRunaway(text.size());
    }
    void passWithoutMemory(std::string_view) override { ADD_FAILURE() << "the memory ran out"; }
};

// Answers whatever prompt the device shows, one answer per read, and counts the device's
// writes since the read before.
class Keyboard : public RefillingInputBuffer {
public:
    Keyboard(const CountingDevice& screen, Player::Policy policy)
        : screen_(screen), policy_(std::move(policy)) {}

    std::vector<int> writesBeforeRead;

protected:
    bool refill(std::string& out) override {
        if (writesBeforeRead.size() == kMostWaitsOfADialogue) {
            ADD_FAILURE() << "the game read " << writesBeforeRead.size() << " times: a loop that never ends?";
            return false;
        }
        writesBeforeRead.push_back(screen_.writes - counted_);
        counted_ = screen_.writes;
        const std::size_t newline = screen_.text.rfind('\n');
        out = policy_(newline == std::string::npos ? screen_.text : screen_.text.substr(newline + 1));
        return !out.empty();
    }

private:
    const CountingDevice& screen_;
    Player::Policy policy_;
    int counted_ = 0;
};

// A whole session: a game against the computer won to its end, a record, a two-player game to
// its end, the ranking, and the exit.
struct Session {
    AiSide ai;
    YourSide you;
    Typist vsComputer{games::kWonGame};
    Typist twoPlayers{games::kTwoPlayerGameAfterWon};
    std::vector<std::string> choices{"1\n", "2\n", "3\n", "4\n"};
    std::size_t nextChoice = 0;

    std::string answer(const std::string& prompt) {
        if (endsWith(prompt, kChoicePrompt)) {
            return nextChoice < choices.size() ? choices[nextChoice++] : "";
        }
        if (prompt == kNamePrompt) return "Tester\n";
        if (prompt.empty() && nextChoice == choices.size()) return "\n\n";  // the exit's key waits
        return nextChoice == 1 ? vsComputer(prompt) : twoPlayers(prompt);
    }
};

TEST(ScreenWrites, OneWriteBetweenTwoReadsAndNotAByteChanged) {
    TempDir dir;
    const std::string scoreFile = dir.file("Score.txt");

    // The session as the plain transcript of the dialogue tests has it, every byte at once.
    Session plain;
    Dialogue dialogue({}, [&](const std::string& prompt) { return plain.answer(prompt); });
    Leaderboard plainBoard(scoreFile);
    runMenu(plain.ai, plain.you, plainBoard, dialogue.in, dialogue.out, dialogue.err);

    std::remove(scoreFile.c_str());
    Session counted;
    CountingDevice device;
    Keyboard keyboard(device, [&](const std::string& prompt) { return counted.answer(prompt); });
    std::istream in(&keyboard);
    std::ostream out(&device);
    in.tie(&out);
    out.exceptions(std::ios::badbit);
    failAtEndOfInput(in);
    Leaderboard board(scoreFile);
    runMenu(counted.ai, counted.you, board, in, out, out);
    out.flush();

    EXPECT_EQ(device.text, dialogue.screen.text);
    EXPECT_EQ(counted.nextChoice, counted.choices.size()) << "the session reached the exit";
    EXPECT_TRUE(counted.vsComputer.allTyped() && counted.twoPlayers.allTyped()) << "both games went as listed";
    EXPECT_NE(device.text.find(gbk("Tester 5")), std::string::npos) << "the won game was recorded";
    ASSERT_GT(keyboard.writesBeforeRead.size(), 40u) << "the session played both games to their ends";
    EXPECT_EQ(*std::max_element(keyboard.writesBeforeRead.begin(), keyboard.writesBeforeRead.end()), 1);
    EXPECT_EQ(std::count(keyboard.writesBeforeRead.begin(), keyboard.writesBeforeRead.end(), 1),
              static_cast<long>(keyboard.writesBeforeRead.size()))
        << "the game shows something before each read";
}

}  // namespace
