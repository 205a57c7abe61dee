// An input stream over bytes kept elsewhere, read where they are: std::istringstream would copy
// them first, and a Score.txt is read up to a mebibyte. The bytes must outlive the stream.
#pragma once

#include <istream>
#include <streambuf>
#include <string_view>

class BytesStream : public std::istream {
public:
    explicit BytesStream(std::string_view bytes) : std::istream(nullptr), buffer_(bytes) { rdbuf(&buffer_); }

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(std::string_view bytes) {
            char* begin = const_cast<char*>(bytes.data());  // only ever read
            setg(begin, begin, begin + bytes.size());
        }
    };
    Buffer buffer_;
};
