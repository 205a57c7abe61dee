// The console the game talks to: an input and an output stream in the game's GBK bytes, tied so
// that output is flushed before every read, and only then: what the game writes between two
// reads reaches the terminal in one write; and an error stream, tied to the output, for what
// the player must hear of that is no part of the dialogue (standard output stays as it is).
// Where standard error shows the same terminal it is spoken to as standard output is, and its
// lines count as part of the screen. The game never knows what is behind them.
// POSIX: under a UTF-8 locale they transcode to and from the terminal (padded for how wide it
// draws ambiguous characters); otherwise the bytes pass unchanged. Windows: a console
// is written and read in UTF-16, so its code page does not matter; redirected streams carry
// GBK bytes with CR LF line ends.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>

class Terminal {
public:
    // Sets the console up from the environment. A closed output pipe never ends the game, nor
    // does a write beyond the file-size limit: each fails, and the game goes on.
    Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal();  // flushes the output and puts back what was changed about the console

    std::istream& in() { return *in_; }
    std::ostream& out() { return *out_; }
    std::ostream& err() { return *err_; }

private:
    std::unique_ptr<std::streambuf> inBuffer_;
    std::unique_ptr<std::streambuf> outBuffer_;
    std::unique_ptr<std::streambuf> errBuffer_;
    std::unique_ptr<std::istream> in_;
    std::unique_ptr<std::ostream> out_;
    std::unique_ptr<std::ostream> err_;
};
