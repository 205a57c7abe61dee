// Names an older game wrote with GB18030 four-byte forms still read on POSIX (Windows, with code
// page 936, has none; see the Windows test); what is typed becomes GBK alone.
#include <gtest/gtest.h>

#include <string>

#include "encoding/gb_to_terminal.h"
#include "encoding/gbk_only.h"
#include "encoding/utf8_to_gb.h"

namespace {

TEST(Gb18030, FourByteFormsAreReadButNeverWritten) {
    Utf8ToGb toGb;
    std::string gb;
    toGb.feed("\xC3\x9F", gb);  // U+00DF
    EXPECT_EQ(gb, "?");

    GbToUtf8 toUtf8(AmbiguousWidth::Narrow);
    std::string utf8;
    toUtf8.feed("\x81\x30\x89\x38", utf8);
    EXPECT_EQ(utf8, "\xC3\x9F");
}

TEST(Gb18030, C1ControlsAreNotPassedOn) {
    // From Score.txt, U+0080 to U+009F would reach a UTF-8 terminal as controls (CSI, OSC...);
    // the first character past them is text.
    GbToUtf8 toUtf8(AmbiguousWidth::Narrow);
    std::string utf8;
    toUtf8.feed(std::string("a\x81\x30\x81\x30"        // U+0080, the first
                            "b\x81\x30\x83\x37[2J"     // U+009B, CSI
                            "c\x81\x30\x84\x31"        // U+009F, the last
                            "d\x81\x30\x84\x32"),      // U+00A0, no control
                utf8);
    EXPECT_EQ(utf8, "a?b?[2Jc?d\xC2\xA0") << "a name would drive the player's terminal";
}

// Two bytes GBK as glibc has it leaves unassigned (GB18030 reads them as a private-use
// character) are no character Score.txt keeps. (Windows' code page 936 gives every such pair a
// private-use character of its own, both ways, and keeps them.)
TEST(GbkOnlyPosix, TwoBytesGbkLeavesUnassignedAreAQuestionMark) { EXPECT_EQ(gbkOnly("a\xA2\xA0"), "a?"); }

}  // namespace
