/*
 * Holds one iconv descriptor for the object's lifetime; if iconv_open fails, every convert returns
 * false.
 */
#include "encoding/iconv_handle_posix.h"

IconvHandle::IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}

IconvHandle::~IconvHandle() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
}

bool IconvHandle::convert(std::string_view in, std::string& out) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    // Keeps shift state left by an earlier, perhaps failed, call out of this one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    // A result over 32 bytes makes iconv fail, so this suits single characters only.
    char result[32];
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = result;
    std::size_t outLeft = sizeof result;
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0) {
        return false;
    }
    out.append(result, static_cast<std::size_t>(outPtr - result));
    return true;
}
