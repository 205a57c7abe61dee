// The unit tests' main: GoogleTest's own, and a guard against a test that ends the process before
// it has run to its end. The game ends itself with exit() when its input runs out; inside a test
// that would end the test binary with status 0, which counts as a pass, and every test after it
// would silently never run. Here any exit() from the test process before the last test has
// finished prints which test it cut short and turns the exit status into a failure, whatever it
// was. Death tests still exit as they expect: their children are other processes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/process_id.h"

namespace {

struct RunState {
    unsigned long process = 0;  // the test binary's own process; not a death test's child
    bool deathTestChild = false;
    bool finished = false;
    std::string running;  // the test under way, if any
};

RunState& state() {
    static RunState run;
    return run;
}

class RunningTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        state().running = std::string(test.test_suite_name()) + "." + test.name();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { state().running.clear(); }
};

void failIfCutShort() {
    const RunState& run = state();
    if (run.finished || run.deathTestChild || currentProcessId() != run.process) return;
    if (run.running.empty()) {
        std::fputs("\n[  FAILED  ] the test program ended before its tests ran to their end\n", stderr);
    } else {
        std::fprintf(stderr, "\n[  FAILED  ] %s ended the test process before it ran to its end\n",
                     run.running.c_str());
    }
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    // A death test that re-runs this program for its child (always so on Windows) says so here.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0) state().deathTestChild = true;
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RunningTest);
    state().process = currentProcessId();
    std::atexit(failIfCutShort);
    const int status = RUN_ALL_TESTS();
    state().finished = true;
    return status;
}
