#include "dialogue/reads.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>
#include <ostream>

#include "dialogue/lines.h"
#include "encoding/gbk_only.h"

namespace {

// A failed read is the end of the input unless the stream merely met something that was not
// what it wanted (a letter where a digit should be).
bool inputEnded(const std::istream& in) { return in.eof() || in.bad(); }

// The stream's own slot for its end-of-input handler.
int handlerSlot() {
    static const int slot = std::ios_base::xalloc();
    return slot;
}

}  // namespace

void setEndOfInputHandler(std::istream& in, const EndOfInputHandler* handler) {
    in.pword(handlerSlot()) = const_cast<EndOfInputHandler*>(handler);
}

void endOfInput(std::istream& in) {
    if (const auto* handler = static_cast<const EndOfInputHandler*>(in.pword(handlerSlot()))) {
        handler->onEnd(in);
        // Going on to end the program as usual would hide a handler that broke its contract.
        std::fputs("reversi: an end-of-input handler returned\n", stderr);
        std::abort();
    }
    // exit() runs the static destructors and the atexit handlers (on Windows one puts the
    // console's modes back), but not the destructors of main's locals, the console's streams
    // among them: what their output holds goes out now.
    if (std::ostream* out = in.tie()) {
        lineEnd(*out);
        out->flush();
    }
    std::exit(0);
}

char readChoice(std::istream& in) {
    char choice = 0;
    if (!(in >> choice)) endOfInput(in);
    return choice;
}

void waitForKey(std::istream& in) {
    if (in.get() == std::istream::traits_type::eof()) endOfInput(in);
}

MoveRead readMove(std::istream& in, std::int32_t& row, std::int32_t& col) {
    if (in >> row >> col) return MoveRead::Good;
    if (inputEnded(in)) endOfInput(in);
    in.clear();
    discardLine(in);
    return MoveRead::NotNumber;
}

void discardLine(std::istream& in) { in.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }

std::string readWord(std::istream& in, std::size_t limit) {
    // As `in >> word` reads, white space as the stream's locale has it, but keeping only `limit`.
    // A good sentry has found the word's first byte: the word is never empty.
    std::string word;
    bool cut = false;
    const std::istream::sentry skippedWhiteSpace(in);
    if (!skippedWhiteSpace) return word;
    const auto& ctype = std::use_facet<std::ctype<char>>(in.getloc());
    std::streambuf& source = *in.rdbuf();
    for (;;) {
        const auto next = source.sgetc();
        if (std::istream::traits_type::eq_int_type(next, std::istream::traits_type::eof())) {
            in.setstate(std::ios::eofbit);
            break;
        }
        const char c = std::istream::traits_type::to_char_type(next);
        if (ctype.is(std::ctype_base::space, c)) break;
        if (word.size() < limit) {
            word += c;
        } else {
            cut = true;
        }
        source.sbumpc();
    }
    // A character the limit went through is dropped whole.
    if (cut) word.resize(wholeGbCharacters(word));
    return word;
}
