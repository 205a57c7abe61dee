// The console the game talks to: an input and an output stream in the game's GBK bytes, tied so
// that output is flushed before every read. Under a UTF-8 locale they transcode to and from the
// terminal; otherwise they are the plain standard streams. The game never knows which.
#pragma once

#include <iosfwd>
#include <istream>
#include <memory>
#include <ostream>

#include "console/encoding_mode.h"
#include "console/transcoding_buffers.h"

class Terminal {
public:
    // Takes the mode from the locale variables. A closed output pipe must not kill the game,
    // so SIGPIPE is ignored from here on. In UTF-8 mode, when standard input and output are
    // both a terminal, the terminal is asked once how wide it draws ambiguous characters.
    Terminal();
    explicit Terminal(Encoding encoding);
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal();

    std::istream& in() { return *in_; }
    std::ostream& out() { return *out_; }
    Encoding encoding() const { return encoding_; }

private:
    Encoding encoding_;
    std::unique_ptr<Utf8InputBuffer> inBuffer_;
    std::unique_ptr<Utf8OutputBuffer> outBuffer_;
    std::unique_ptr<std::istream> ownIn_;
    std::unique_ptr<std::ostream> ownOut_;
    std::istream* in_;
    std::ostream* out_;
};
