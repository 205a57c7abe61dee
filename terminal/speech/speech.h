// The way the game speaks to its terminal: the Decision, and what follows from it for every part
// that speaks or listens: the game's GBK on its way out (transcoding, as one stream), the
// terminal's bytes on their way in, and how far the terminal's cursor goes for its own bytes.
// One owner, asked by the screen, the line editor and the input, none of which keeps a copy of
// its own: a late answer that changes it reaches all of them at once.
#pragma once

#include <memory>

#include "encoding/terminal_columns.h"
#include "encoding/transcoder.h"
#include "terminal/speech/decision.h"

class Speech {
public:
    explicit Speech(const Decision& decision);

    const Decision& decision() const { return decision_; }

    // Speaks as `decision` from now on; false where it spoke so already. It only ever turns to
    // UTF-8 where GBK was taken (no decision goes back), between two of the player's lines.
    bool change(const Decision& decision);

    // The game's GBK on its way out, as one stream (none: the bytes as they are).
    Transcoder* out() { return out_.get(); }
    // The stream out begins again: the screen is drawn again from its clear.
    void restartOut() { out_ = toTerminal(decision_); }

    // The terminal's bytes on their way in, as one stream (none: the game's GBK as they are).
    Transcoder* in() { return in_.get(); }

    // How far the terminal's cursor goes for its own bytes.
    TerminalColumns& columns() { return columns_; }

    // What the game's text goes through for a terminal so decided: the one place that knows.
    static std::unique_ptr<Transcoder> toTerminal(const Decision& decision);

private:
    Decision decision_;
    std::unique_ptr<Transcoder> out_;
    std::unique_ptr<Transcoder> in_;
    TerminalColumns columns_;
};
