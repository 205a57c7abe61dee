// Shared by the fuzz targets: a stream buffer that drops everything, and a private working
// directory made once per fuzzing process.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <streambuf>
#include <string>
#include <system_error>

class DiscardBuffer : public std::streambuf {
protected:
    int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// A fresh directory for this process, where the targets keep their Score.txt, removed when the
// fuzzer exits: in memory (/dev/shm) where there is such a file system, so that the fsyncs of
// every replace cost nothing and the fuzzer keeps its pace; under /tmp otherwise.
class FuzzDirectory {
public:
    FuzzDirectory() {
        for (const char* base : {"/dev/shm", "/tmp"}) {
            path = std::string(base) + "/reversi-fuzz-XXXXXX";
            if (mkdtemp(path.data()) != nullptr) return;
        }
        std::abort();  // nowhere to keep the files: nothing would be tested
    }
    ~FuzzDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    FuzzDirectory(const FuzzDirectory&) = delete;
    FuzzDirectory& operator=(const FuzzDirectory&) = delete;

    std::string path;
};

inline const std::string& fuzzDirectory() {
    static const FuzzDirectory dir;
    return dir.path;
}
