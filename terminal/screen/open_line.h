// The line the player is typing, as the screen draws it after the prompt it answers: the line
// editor lends the screen this view of itself while a read is open (input/line_editor.h).
#pragma once

#include <string>
#include <string_view>

class OpenLine {
public:
    virtual ~OpenLine() = default;

    // The bytes that draw the whole line after `prompt` (the terminal's bytes, beginning a row),
    // in a window `width` columns wide (0: unknown), and leave the terminal's cursor where it
    // stands in the line. `fresh`: the prompt has just been drawn and the cursor stands after it;
    // otherwise the cursor stands where this line's last drawing left it.
    virtual std::string drawAfter(std::string_view prompt, int width, bool fresh) = 0;

    // How the line finished last shows as its last drawing drew it, with a row break where its
    // line end shows as one: a part of the screen's text from then on.
    virtual std::string finishedRow() const = 0;
};
