// Windows line ends in what is read: a CR LF pair becomes one "\n", so no "\r" ever ends up in a
// name or after a number. A CR whose LF may still come in the next piece is held for it; any
// other CR passes as it is.
#pragma once

#include <string>
#include <string_view>

class CrLfFolder {
public:
    // Appends `bytes` to `out` with every CR LF pair folded into LF.
    void feed(std::string_view bytes, std::string& out) {
        for (const char c : bytes) {
            if (heldCr_) {
                heldCr_ = false;
                if (c != '\n') out += '\r';
            }
            if (c == '\r') {
                heldCr_ = true;
            } else {
                out += c;
            }
        }
    }

    // The input has ended: a held CR had no LF after it.
    void finish(std::string& out) {
        if (heldCr_) out += '\r';
        heldCr_ = false;
    }

private:
    bool heldCr_ = false;
};
