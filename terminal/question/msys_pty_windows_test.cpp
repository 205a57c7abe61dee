/*
 * Checks the name matching alone, on literal names, so no terminal or pipe has to exist.
 */
#include <gtest/gtest.h>

#include "terminal/question/msys_pty_windows.h"

namespace {

TEST(MsysPty, KnowsTheTerminalsPipesByName) {
    for (const wchar_t* name : {L"\\msys-dd50a72ab4668b33-pty0-from-master", L"\\msys-dd50a72ab4668b33-pty12-to-master",
                                L"\\cygwin-e022582115c10879-pty4-to-master-nat",
                                L"\\cygwin-e022582115c10879-pty4-from-master-nat"}) {
        EXPECT_TRUE(isMsysPtyPipeName(name)) << name;
    }
    // Nearly every name here breaks one part of the pattern: the key is not hex or is empty, the
    // terminal number is missing, or the direction is absent.
    for (const wchar_t* name : {L"\\msys-dd50a72ab4668b33-pipe-0x1", L"\\msys-xyz-pty0-to-master", L"\\msys--pty0-to-master",
                                L"\\msys-dd50-ptyX-to-master", L"\\msys-dd50-pty0", L"\\other-dd50-pty0-to-master",
                                L"\\Device\\NamedPipe\\x", L""}) {
        EXPECT_FALSE(isMsysPtyPipeName(name)) << name;
    }
}

}  // namespace
