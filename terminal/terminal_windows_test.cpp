#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

#include "terminal/terminal.h"

namespace {

// An anonymous pipe whose ends close with the test.
struct WindowsPipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    WindowsPipe() { EXPECT_TRUE(CreatePipe(&read, &write, nullptr, 0)); }
    ~WindowsPipe() {
        CloseHandle(read);
        CloseHandle(write);
    }
};

// What `pipe` holds within ten seconds, or nothing.
std::string arriving(const WindowsPipe& pipe) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    DWORD waiting = 0;
    while (PeekNamedPipe(pipe.read, nullptr, 0, nullptr, &waiting, nullptr) && waiting == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        Sleep(5);
    }
    if (waiting == 0) return {};
    std::string got(waiting, '\0');
    DWORD read = 0;
    ReadFile(pipe.read, got.data(), waiting, &read, nullptr);
    got.resize(read);
    return got;
}

// The real streams main wires, on pipes for standard input and output: a prompt written
// without a flush reaches the player before the game waits for the answer.
TEST(Terminal, WhatTheGameWroteGoesOutBeforeItWaitsToRead) {
    WindowsPipe keyboard;
    WindowsPipe screen;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_INPUT_HANDLE, keyboard.read);
    SetStdHandle(STD_OUTPUT_HANDLE, screen.write);
    std::thread game([] {
        Terminal terminal;
        terminal.out() << "Your move: ";
        const char answer = static_cast<char>(terminal.in().get());
        terminal.out() << "took " << answer;
    });
    EXPECT_EQ(arriving(screen), "Your move: ") << "the prompt must be out while the game waits";
    DWORD written = 0;
    WriteFile(keyboard.write, "3", 1, &written, nullptr);
    game.join();
    EXPECT_EQ(arriving(screen), "took 3") << "and what follows when the game ends";
    SetStdHandle(STD_INPUT_HANDLE, input);
    SetStdHandle(STD_OUTPUT_HANDLE, output);
}

}  // namespace
