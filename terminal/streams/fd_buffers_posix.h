// The stream buffers over POSIX descriptors that the game's two streams stand on. Each takes an
// optional Transcoder for the terminal's side: the game's GBK turned into UTF-8 and back, or
// padded for a GBK terminal that draws ambiguous characters one column wide; without one the
// bytes pass unchanged. Output goes out at every flush and whenever the buffer fills, one
// write(2) each; write errors (a closed pipe, a full disk) are dropped, and the game goes on.
// The output descriptor is borrowed, not closed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "encoding/transcoder.h"
#include "terminal/input/screen_line.h"
#include "terminal/input/terminal_input_posix.h"
#include "terminal/streams/flushing_output_buffer.h"
#include "terminal/streams/refilling_input_buffer.h"
#include "terminal/streams/terminal_writer_posix.h"

class FdOutputBuffer : public FlushingOutputBuffer {
public:
    // Writes what `toTerminal` (if any) makes of the game's bytes to `fd`, and tells `line`, if
    // any, what the terminal got. The destructor writes out what is left.
    FdOutputBuffer(int fd, std::unique_ptr<Transcoder> toTerminal,
                   std::shared_ptr<ScreenLine> line = nullptr);
    ~FdOutputBuffer() override;

protected:
    void pass(std::string_view bytes) override;

private:
    TerminalWriter out_;
    std::unique_ptr<Transcoder> toTerminal_;
    std::string converted_;
};

// The terminal's bytes as they come (a line at a time from a terminal), through `fromTerminal`
// (if any) into the game's bytes. The end is final.
class FdInputBuffer : public RefillingInputBuffer {
public:
    explicit FdInputBuffer(std::unique_ptr<TerminalInput> input,
                           std::unique_ptr<Transcoder> fromTerminal = nullptr);

protected:
    bool refill(std::string& out) override;

private:
    std::unique_ptr<TerminalInput> input_;
    std::unique_ptr<Transcoder> fromTerminal_;
    std::string raw_;
};
