// Owns one iconv conversion descriptor and converts whole, already delimited characters.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

class IconvHandle {
public:
    IconvHandle(const char* to, const char* from);
    ~IconvHandle();
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    // Converts `in` completely and appends the result to `out`; false (and `out` unchanged)
    // when iconv cannot convert every byte of it.
    bool convert(std::string_view in, std::string& out);

private:
    iconv_t cd_;
};
