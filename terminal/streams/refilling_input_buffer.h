// An input stream buffer that refills from its source whenever the reader has taken all it
// holds; a subclass says how. The end of the input is final: once refill has reported it, every
// later read sees it too. What the terminal's input buffers share.
#pragma once

#include <streambuf>
#include <string>

class RefillingInputBuffer : public std::streambuf {
protected:
    // Appends the next piece of input to `out`: possibly nothing, when all that was read is
    // held back (half a character, say). Returns false once the input has ended, after
    // appending whatever was still held.
    virtual bool refill(std::string& out) = 0;

    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        decoded_.clear();
        while (decoded_.empty() && !ended_) ended_ = !refill(decoded_);
        if (decoded_.empty()) return traits_type::eof();
        setg(decoded_.data(), decoded_.data(), decoded_.data() + decoded_.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    bool ended_ = false;
    std::string decoded_;
};
