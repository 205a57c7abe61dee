// Test helper: plays the dialogue like a person at the keyboard. The game writes into a
// Transcript; whenever it needs input, the Player looks at what stands on the screen (the text
// since the last line end) and answers: first from a script, then from a policy. It records
// every such wait, so a test can tell where the game stopped for input and where it did not.
// A game that wants more input than the test gives, ends as at the end of its input, or writes
// without end, fails the test there and stops: it never ends the test process.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "dialogue/reads.h"

// Thrown where the dialogue cannot go on: the game took the end of its input, or it has written
// far more than any session does (a loop that never reads again). The test's dialogue stops
// there and the test fails (an exception out of a test body is a failure), instead of the game
// ending the test process as it ends itself, or the test growing until memory runs out.
struct DialogueEnded : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Far beyond a whole session of games (a few hundred KiB written, a few hundred reads): the
// game must be stuck in a loop.
inline constexpr std::size_t kMostOutputOfADialogue = 16 * 1024 * 1024;
inline constexpr std::size_t kMostWaitsOfADialogue = 100 * 1000;

// Throws DialogueEnded once `written` bytes are more than any dialogue writes. The stream that
// writes them must let the exception through (badbit in its exceptions()).
inline void checkNotRunaway(std::size_t written) {
    if (written > kMostOutputOfADialogue) {
        throw DialogueEnded("the game wrote more than " + std::to_string(kMostOutputOfADialogue) +
                            " bytes without ending: a loop that never reads?");
    }
}

class Transcript : public std::streambuf {
public:
    std::string text;

    // What stands after the last line end: the prompt when the game waits.
    std::string lastLine() const {
        const std::size_t newline = text.rfind('\n');
        return newline == std::string::npos ? text : text.substr(newline + 1);
    }

protected:
    int_type overflow(int_type ch) override {
        if (!traits_type::eq_int_type(ch, traits_type::eof())) text += traits_type::to_char_type(ch);
        checkNotRunaway(text.size());
        return traits_type::not_eof(ch);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text.append(s, static_cast<std::size_t>(n));
        checkNotRunaway(text.size());
        return n;
    }
};

class Player : public std::streambuf {
public:
    // Given the prompt on screen, the next input; an empty answer means the test has none: the
    // test fails there.
    using Policy = std::function<std::string(const std::string& prompt)>;

    Player(const Transcript& screen, std::vector<std::string> script, Policy policy)
        : screen_(screen), script_(std::move(script)), policy_(std::move(policy)) {}

    std::vector<std::string> waits;  // the prompt showing at each wait for input
    bool ranOut = false;             // the game asked for input the test did not give

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        const std::string prompt = screen_.lastLine();
        if (waits.size() == kMostWaitsOfADialogue) {
            ranOut = true;
            ADD_FAILURE() << "the game asked for input " << waits.size() << " times, the last at \""
                          << prompt << "\": a loop that never ends?";
            return traits_type::eof();
        }
        waits.push_back(prompt);
        if (next_ < script_.size()) {
            current_ = script_[next_++];
        } else {
            current_ = policy_ ? policy_(prompt) : std::string();
        }
        if (current_.empty()) {
            ranOut = true;
            ADD_FAILURE() << "the game waited for input at \"" << prompt << "\" after the test's script ran out";
            return traits_type::eof();
        }
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    const Transcript& screen_;
    std::vector<std::string> script_;
    std::size_t next_ = 0;
    Policy policy_;
    std::string current_;
};

[[noreturn]] inline void stopTheDialogue(std::istream& in) {
    const auto* player = dynamic_cast<const Player*>(in.rdbuf());
    throw DialogueEnded(player != nullptr && !player->ranOut
                            ? "the game ended as at the end of its input while the test still had input for it"
                            : "the game read past the end of the test's input");
}

// Makes the end of `in`'s input stop the dialogue and fail the test (see DialogueEnded).
inline void failAtEndOfInput(std::istream& in) {
    static const EndOfInputHandler stop{&stopTheDialogue};
    setEndOfInputHandler(in, &stop);
}

// The streams a dialogue test hands to the game, tied as the real console is.
struct Dialogue {
    Transcript screen;
    Player player;
    std::istream in;
    std::ostream out;
    std::ostringstream err;  // what the player is told on standard error

    explicit Dialogue(std::vector<std::string> script, Player::Policy policy = nullptr)
        : player(screen, std::move(script), std::move(policy)), in(&player), out(&screen) {
        in.tie(&out);
        err.tie(&out);
        out.exceptions(std::ios::badbit);  // a runaway game's DialogueEnded gets out
        failAtEndOfInput(in);
    }
};
