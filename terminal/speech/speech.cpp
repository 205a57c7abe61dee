#include "terminal/speech/speech.h"

#include <cassert>

#include "encoding/gb_to_terminal.h"
#include "encoding/utf8_to_gb.h"

namespace {

std::unique_ptr<Transcoder> fromTerminal(const Decision& decision) {
    if (decision.encoding == Encoding::Utf8) return std::make_unique<Utf8ToGb>();
    return nullptr;
}

}  // namespace

Speech::Speech(const Decision& decision)
    : decision_(decision),
      out_(toTerminal(decision)),
      in_(fromTerminal(decision)),
      columns_(decision.encoding, decision.width) {}

bool Speech::change(const Decision& decision) {
    if (decision == decision_) return false;
    assert(decision.encoding == Encoding::Utf8 || decision_.encoding == Encoding::Gbk);
    const bool newEncoding = decision.encoding != decision_.encoding;
    decision_ = decision;
    out_ = toTerminal(decision);
    if (newEncoding) in_ = fromTerminal(decision);
    columns_.measureAs(decision.encoding, decision.width);
    return true;
}

std::unique_ptr<Transcoder> Speech::toTerminal(const Decision& decision) {
    // A UTF-8 terminal is spoken to in UTF-8, padded for its width; a GBK one gets the game's
    // bytes, padded where it draws ambiguous characters one column wide.
    if (decision.encoding == Encoding::Utf8 || decision.width == AmbiguousWidth::Narrow) {
        return std::make_unique<GbToTerminal>(decision.encoding, decision.width);
    }
    return nullptr;
}
