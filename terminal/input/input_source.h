// Where the game's POSIX standard input comes from: the bytes as a terminal, a pipe or a file
// hands them over, in their own encoding.
#pragma once

#include <string>

#include "encoding/encoding_mode.h"

class InputSource {
public:
    virtual ~InputSource() = default;

    // Appends the next piece of input to `out`. Returns false once the input has ended, after
    // appending whatever was still held. The end is final.
    virtual bool read(std::string& out) = 0;

    // What the bytes are, Utf8 or Gbk, as far as is known now.
    virtual Encoding encoding() const = 0;
};
