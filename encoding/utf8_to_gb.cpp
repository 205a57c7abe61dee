/*
 * Collects bytes in pending_ and lets walkCharacters cut them into characters. feed and finish
 * share decode and differ only in atEnd, which tells the walk whether a cut-off tail may still
 * wait.
 */
#include "encoding/utf8_to_gb.h"

#include "encoding/character_walk.h"
#include "encoding/sequences.h"

Utf8ToGb::Utf8ToGb() = default;

void Utf8ToGb::feed(std::string_view bytes, std::string& out) {
    pending_.append(bytes);
    decode(false, out);
}

void Utf8ToGb::finish(std::string& out) { decode(true, out); }

void Utf8ToGb::decode(bool atEnd, std::string& out) {
    const std::size_t used = walkCharacters(
        pending_, atEnd, utf8SequenceLength,
        [&](std::string_view utf8) {
            if (utf8.size() == 1) {  // ASCII passes unchanged
                out += utf8;
                return true;
            }
            // A whole character the game's encoding cannot hold reads as one "?".
            if (!codec_.toGb(utf8, out)) out += '?';
            return true;
        },
        [&](char) { out += '?'; });
    // Drops only what the walk used: after E4 B8 both bytes stay for the next feed.
    pending_.erase(0, used);
}
