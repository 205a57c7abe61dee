/*
 * Gives the tests GBK bytes by way of iconv, text files with their lines unchanged, and this
 * process's id.
 */
#include <iconv.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/gbk.h"
#include "tests/support/process_id.h"

std::string gbk(std::string_view utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no GBK converter");
    // Room enough, as GBK takes at most two bytes a character: 您 is 3 bytes in, 10 of room, 2 kept
    // by the resize.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    // Closed before the result is looked at, so the throw leaves no converter open.
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) throw std::runtime_error("text has no GBK form");
    out.resize(out.size() - outLeft);
    return out;
}

std::string asTextFile(std::string_view lines) { return std::string(lines); }

unsigned long currentProcessId() { return static_cast<unsigned long>(getpid()); }
