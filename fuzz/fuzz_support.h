// Shared by the fuzz targets: a stream buffer that drops everything, and a private working
// directory made once per fuzzing process.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <streambuf>
#include <string>

class DiscardBuffer : public std::streambuf {
protected:
    int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// A fresh directory under /tmp for this process; the targets keep their Score.txt there.
inline const std::string& fuzzDirectory() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/reversi-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}
