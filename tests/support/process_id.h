// Test helper: which process this is, so that code run at exit can tell the test binary from a
// child it forked (a death test's, say).
#pragma once

unsigned long currentProcessId();
