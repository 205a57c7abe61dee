// Test helper: a pipe whose two ends close with the test, for code that reads or writes
// descriptors.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>

struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(fds), 0); }
    ~Pipe() {
        closeWrite();
        if (fds[0] >= 0) close(fds[0]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    void closeWrite() {
        if (fds[1] >= 0) close(fds[1]);
        fds[1] = -1;
    }
    void write(const std::string& bytes) {
        ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // What one read takes; waits for something to come.
    std::string readAvailable() {
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }
    // What comes until `text` is among it, or nothing more comes for `quiet` milliseconds.
    std::string readUntil(const std::string& text, int quiet = 10000) {
        std::string got;
        for (pollfd ready{fds[0], POLLIN, 0}; got.find(text) == std::string::npos;) {
            if (::poll(&ready, 1, quiet) <= 0) break;
            const std::string more = readAvailable();
            if (more.empty()) break;
            got += more;
        }
        return got;
    }
    // Whatever is there now, without waiting.
    std::string readWaiting() {
        pollfd ready{fds[0], POLLIN, 0};
        return ::poll(&ready, 1, 0) > 0 ? readAvailable() : std::string();
    }
};
