// Test helper, preloaded into the real game (LD_PRELOAD): from the first exclusive lock the game
// takes (flock, as a record takes Score.txt's), every allocation fails, as memory running out
// does. Built by tests/CMakeLists.txt as the module failing_malloc; glibc only (it hands what does
// get allocated to glibc's own allocator, __libc_malloc).
#include <dlfcn.h>
#include <sys/file.h>

#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
}

namespace {

bool failing = false;

}  // namespace

extern "C" int flock(int fd, int operation) {
    using Flock = int (*)(int, int);
    static const Flock real = reinterpret_cast<Flock>(dlsym(RTLD_NEXT, "flock"));
    const int result = real(fd, operation);
    if (result == 0 && (operation & LOCK_EX) != 0) failing = true;
    return result;
}

extern "C" void* malloc(std::size_t size) {
    if (failing) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) {
    if (failing) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* p, std::size_t size) {
    if (failing) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(p, size);
}
