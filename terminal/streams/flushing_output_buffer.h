// An output stream buffer that hands what was written on at every flush and whenever its buffer
// fills; a subclass says where the bytes go. What the terminal's output buffers share. The
// game flushes only before it reads, so the buffer holds everything written between two reads
// (two boards with their texts are about 2 KiB) and each such stretch goes out in one piece.
#pragma once

#include <new>
#include <streambuf>
#include <string_view>

class FlushingOutputBuffer : public std::streambuf {
public:
    FlushingOutputBuffer() { setp(buffer_, buffer_ + sizeof buffer_); }

protected:
    // Takes the bytes written since the last call, in order.
    virtual void pass(std::string_view bytes) = 0;
    // The same where the memory has run out (pass threw std::bad_alloc): taken as well as they
    // can be without memory of their own, so that what the game says then still gets out.
    virtual void passWithoutMemory(std::string_view bytes) = 0;

    // Passes on what is buffered. A subclass's destructor calls it: by the time this class's
    // own destructor ran, the subclass would be gone.
    void drain() {
        const std::string_view bytes(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        try {
            pass(bytes);
        } catch (const std::bad_alloc&) {
            passWithoutMemory(bytes);
        }
        setp(buffer_, buffer_ + sizeof buffer_);
    }

    int_type overflow(int_type ch) override {
        drain();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    int sync() override {
        drain();
        return 0;
    }

private:
    // Also what one console write may take on Windows: 16 KiB of GBK is at most 16 Ki UTF-16
    // units, well under what WriteConsoleW takes in one call on every version.
    char buffer_[16 * 1024];
};
