// The replaceable global allocation functions of the test binary (every one the language lets a
// program replace but the aligned ones, which the game never uses), over malloc and free.
#include "tests/support/failing_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> failAt{0};  // 0: none fails
std::atomic<bool> failOnward{false};
std::atomic<std::size_t> asked{0};
std::atomic<int> spared{0};

bool fails() {
    if (failAt.load() == 0 || spared.load() > 0) return false;
    const std::size_t n = ++asked;
    return n == failAt.load() || (failOnward.load() && n > failAt.load());
}

void* allocate(std::size_t size) {
    if (fails()) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

namespace allocations {

void failFrom(std::size_t nth, bool onward) {
    asked = 0;
    failOnward = onward;
    failAt = nth;
}

std::size_t succeedAgain() {
    failAt = 0;
    return asked.load();
}

Spared::Spared() { ++spared; }
Spared::~Spared() { --spared; }

}  // namespace allocations

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
