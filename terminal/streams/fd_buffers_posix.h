// The stream buffers over POSIX descriptors that the game's two streams stand on. The output
// goes to a Screen, which speaks to the terminal as decided; the input comes from an InputSource
// in the terminal's encoding and is read as the game's GBK, turned so as the Speech has it when
// each piece is read (a late answer to the start-up question may change it between two lines).
// Output goes out at every flush and whenever the buffer fills.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "terminal/input/input_source.h"
#include "terminal/screen/screen_posix.h"
#include "terminal/speech/speech.h"
#include "terminal/streams/flushing_output_buffer.h"
#include "terminal/streams/refilling_input_buffer.h"

// To the screen's own descriptor, or to `fd`, another that shows the same screen.
class FdOutputBuffer : public FlushingOutputBuffer {
public:
    explicit FdOutputBuffer(std::shared_ptr<Screen> screen, int fd = -1)
        : screen_(std::move(screen)), fd_(fd) {}
    ~FdOutputBuffer() override;  // writes out what is left

protected:
    void pass(std::string_view bytes) override {
        if (fd_ < 0) {
            screen_->write(bytes);
        } else {
            screen_->writeTo(fd_, bytes);
        }
    }
    void passWithoutMemory(std::string_view bytes) override { screen_->writeWithoutMemory(fd_, bytes); }

private:
    std::shared_ptr<Screen> screen_;
    int fd_;
};

// The end is final.
class FdInputBuffer : public RefillingInputBuffer {
public:
    FdInputBuffer(std::unique_ptr<InputSource> input, std::shared_ptr<Speech> speech)
        : input_(std::move(input)), speech_(std::move(speech)) {}

protected:
    bool refill(std::string& out) override;

private:
    std::unique_ptr<InputSource> input_;
    std::shared_ptr<Speech> speech_;
    std::string raw_;
};
