// An incremental conversion of a stream of bytes, one direction between the game's GBK and what a
// terminal speaks: pieces are fed in order, and the end once. A character cut between two
// pieces waits for the rest of its bytes.
#pragma once

#include <string>
#include <string_view>

class Transcoder {
public:
    virtual ~Transcoder() = default;

    // Appends what `bytes` (after whatever was pending) turns into to `out`.
    virtual void feed(std::string_view bytes, std::string& out) = 0;

    // The stream has ended: whatever is pending goes to `out` as well as it can.
    virtual void finish(std::string& out) = 0;
};

// `bytes` fed through `transcoder`, or appended as they are where there is none (a terminal that
// takes the game's bytes unchanged).
inline void feedThrough(Transcoder* transcoder, std::string_view bytes, std::string& out) {
    if (transcoder) {
        transcoder->feed(bytes, out);
    } else {
        out += bytes;
    }
}
