#include <cstring>
#include <ostream>

#include "leaderboard/system_message.h"

namespace {

// strerror_r comes in two kinds: the GNU one gives the words (in `buffer` or its own); the
// XSI one fills `buffer` and gives 0.
[[maybe_unused]] const char* wordsOf(const char* gnu, const char*) { return gnu; }
[[maybe_unused]] const char* wordsOf(int xsi, const char* buffer) { return xsi == 0 ? buffer : nullptr; }

}  // namespace

void writeSystemMessage(std::ostream& out, int error) {
    char buffer[256] = {};
    const char* words = wordsOf(strerror_r(error, buffer, sizeof buffer), buffer);
    if (words != nullptr && *words != '\0') {
        out << words;
    } else {
        out << "error " << error;
    }
}
