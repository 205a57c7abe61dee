// Test helper: a pseudo-terminal of a given width, for code that asks how wide its terminal is.
// The code under test writes to `terminal`; the test reads what arrived at `master` (line ends
// as CR LF, as a terminal gets them).
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

struct Pty {
    int master = -1;
    int terminal = -1;

    explicit Pty(unsigned short columns) {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master, 0);
        EXPECT_EQ(grantpt(master), 0);
        EXPECT_EQ(unlockpt(master), 0);
        terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
        EXPECT_GE(terminal, 0);
        winsize size{};
        size.ws_row = 24;
        size.ws_col = columns;
        EXPECT_EQ(ioctl(terminal, TIOCSWINSZ, &size), 0);
    }
    ~Pty() {
        close(terminal);
        close(master);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    // Reads what arrives until `text` is among it, or nothing more comes for ten seconds.
    std::string readUntil(const std::string& text) {
        std::string got;
        char buffer[512];
        // Each piece looked for only where it could end the text: a megabyte comes in linear time.
        for (std::size_t from = 0; got.find(text, from) == std::string::npos;) {
            pollfd ready{master, POLLIN, 0};
            if (poll(&ready, 1, 10000) <= 0) break;
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            from = got.size() < text.size() ? 0 : got.size() - text.size() + 1;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
};
