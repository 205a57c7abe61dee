// Where the game's POSIX standard input comes from: the bytes as a terminal, a pipe or a file
// hands them over, in their own encoding (the Speech says which).
#pragma once

#include <string>

class InputSource {
public:
    virtual ~InputSource() = default;

    // Appends the next piece of input to `out`. Returns false once the input has ended, after
    // appending whatever was still held. The end is final.
    virtual bool read(std::string& out) = 0;
};
