// Test helper: the test binary's own operator new, which a test can make fail as memory running
// out would: the nth allocation from now on, and, where asked, every one after it, until the
// test lets them all succeed again. Outside such a stretch every allocation succeeds.
#pragma once

#include <cstddef>

namespace allocations {

// The `nth` allocation from now (1: the next one) fails, and with `onward` every one after it.
void failFrom(std::size_t nth, bool onward = false);
// Every allocation succeeds again; returns how many were asked for since failFrom.
std::size_t succeedAgain();

// While one lives, allocations succeed whatever failFrom said: a test's own bookkeeping in the
// middle of the code it makes fail.
class Spared {
public:
    Spared();
    ~Spared();
    Spared(const Spared&) = delete;
    Spared& operator=(const Spared&) = delete;
};

}  // namespace allocations
