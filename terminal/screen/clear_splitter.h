// For a console that cannot be cleared by writing the clear-screen sequence: finds each whole
// CLEAR_SCREEN in the game's output, so the terminal layer can clear through the system instead.
// The text around it comes out unchanged and in order; a tail that may be the start of the
// sequence waits for the next piece.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "dialogue/screen.h"

class ClearSplitter {
public:
    // Calls text(piece) for each run of text and clear() for each sequence, in order.
    template <typename Text, typename Clear>
    void feed(std::string_view bytes, Text text, Clear clear) {
        constexpr std::string_view sequence = CLEAR_SCREEN;
        pending_.append(bytes);
        std::string_view rest = pending_;
        for (std::size_t at; (at = rest.find(sequence)) != std::string_view::npos;) {
            if (at > 0) text(rest.substr(0, at));
            clear();
            rest.remove_prefix(at + sequence.size());
        }
        // Hold the longest tail that begins the sequence.
        std::size_t keep = 0;
        for (std::size_t n = std::min(rest.size(), sequence.size() - 1); n > 0; --n) {
            if (rest.substr(rest.size() - n) == sequence.substr(0, n)) {
                keep = n;
                break;
            }
        }
        if (rest.size() > keep) text(rest.substr(0, rest.size() - keep));
        pending_ = std::string(rest.substr(rest.size() - keep));
    }

    // The output has ended: a held tail was no sequence after all.
    template <typename Text>
    void finish(Text text) {
        if (!pending_.empty()) text(std::string_view(pending_));
        pending_.clear();
    }

private:
    std::string pending_;
};
