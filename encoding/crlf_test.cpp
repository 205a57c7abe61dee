#include <gtest/gtest.h>

#include <string>

#include "encoding/crlf.h"

namespace {

struct FoldCase {
    std::string read;
    std::string folded;
};

TEST(CrLfFolder, FoldsEveryPairWhereverTheInputIsCut) {
    const FoldCase cases[] = {
        {"3 4\r\n", "3 4\n"},
        {"\r\n\r\nname\r\n", "\n\nname\n"},
        {"a\rb\r", "a\rb\r"},     // lone CRs pass, also one at the very end
        {"\r\r\n", "\r\n"},       // only the CR before the LF goes
        {"line\n", "line\n"},
    };
    for (const FoldCase& c : cases) {
        for (std::size_t cut = 0; cut <= c.read.size(); ++cut) {
            CrLfFolder folder;
            std::string out;
            folder.feed(c.read.substr(0, cut), out);
            folder.feed(c.read.substr(cut), out);
            folder.finish(out);
            EXPECT_EQ(out, c.folded) << c.read << " cut at " << cut;
        }
    }
}

}  // namespace
