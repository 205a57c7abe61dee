// Every read of the dialogue goes through these. The end of standard input ends the program
// here, in one place: when a read that needs a character or a number finds no more input, one
// line end goes to the stream tied to the input and the process exits with status 0, so nothing
// more is printed and nothing is saved. Reads that can do without input (discarding the rest of a
// line, the name at the record prompt) return quietly instead; the next read then ends it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

// One character after skipping white space (a menu choice, a yes/no answer); the rest of the
// line stays in the input.
char readChoice(std::istream& in);

// One character, white space included, read and thrown away (a key wait).
void waitForKey(std::istream& in);

enum class MoveRead {
    Good,       // both numbers were read
    NotNumber,  // the input there is not a whole number that fits 32 bits; the stream is clear
                // again and the rest of that line is gone
};

// Two whole numbers, row then column, each after skipping white space, line ends included.
MoveRead readMove(std::istream& in, std::int32_t& row, std::int32_t& col);

// Reads up to and including the next line end; stops quietly at the end of the input.
void discardLine(std::istream& in);

// One word up to the next white space, of which at most the first `limit` bytes are kept, cut
// between two of the game's characters: the rest of the word is read and dropped, so however
// long it is, memory stays bounded and what follows it is read as usual. Empty when the input
// has ended. Never ends the program.
std::string readWord(std::istream& in, std::size_t limit);

// What the reads above do when the input has ended: the handler set on `in`, if any; otherwise
// a line end to in.tie(), then exit(0).
[[noreturn]] void endOfInput(std::istream& in);

// Replaces, for this stream only, what the end of its input does; a harness that runs the
// dialogue many times in one process uses it to get control back (a test's dialogue, a fuzz
// target). `handler` must outlive the stream's use, and its function must not return: one that
// does ends the program with abort() and a message, never as the end of the input would.
struct EndOfInputHandler {
    void (*onEnd)(std::istream& in);  // throws or exits; never returns
};
void setEndOfInputHandler(std::istream& in, const EndOfInputHandler* handler);
