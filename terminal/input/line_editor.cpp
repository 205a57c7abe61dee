#include "terminal/input/line_editor.h"

#include "encoding/sequences.h"

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

LineEditor::LineEditor(const EditingKeys& keys, Encoding encoding, AmbiguousWidth ambiguous)
    : keys_(keys), encoding_(encoding), ambiguous_(ambiguous) {}

bool LineEditor::feed(std::string_view typed, std::string& finished, std::string& echo) {
    for (const char c : typed) {
        const int key = static_cast<unsigned char>(c);
        if (literalNext_) {
            literalNext_ = false;
        } else if (key == keys_.literalNext) {
            literalNext_ = true;
            continue;
        } else if (key == keys_.erase) {
            erase(echo);
            continue;
        } else if (key == keys_.wordErase) {
            while (!line_.empty() && isBlank(line_.back())) erase(echo);
            while (!line_.empty() && !isBlank(line_.back())) erase(echo);
            continue;
        } else if (key == keys_.kill) {
            while (!line_.empty()) erase(echo);
            continue;
        } else if (key == keys_.endOfFile) {
            if (line_.empty()) return false;
            finished += line_;
            line_.clear();
            continue;
        } else if (c == '\n' || key == keys_.endOfLine || key == keys_.endOfLine2) {
            line_ += c;
            finished += line_;
            line_.clear();
            if (keys_.echo && c == '\n') {
                echo += '\n';
            } else if (keys_.echo) {
                show(std::string_view(&c, 1), echo);
            }
            continue;
        }
        line_ += c;
        if (keys_.echo) show(std::string_view(&c, 1), echo);
    }
    return true;
}

std::string LineEditor::echoOf(std::string_view line) const {
    std::string echo;
    if (!keys_.echo) return echo;
    for (const char c : line) {
        if (c == '\n') {
            echo += '\n';
        } else {
            show(std::string_view(&c, 1), echo);
        }
    }
    return echo;
}

void LineEditor::show(std::string_view character, std::string& echo) const {
    const unsigned char c = static_cast<unsigned char>(character[0]);
    if (character.size() == 1 && isControl(c) && c != '\t' && keys_.echoControl) {
        echo += '^';
        echo += static_cast<char>(c ^ 0x40);
    } else {
        echo += character;
    }
}

void LineEditor::erase(std::string& echo) {
    if (line_.empty()) return;
    const std::size_t start = lastCharacterStart();
    const std::string character = line_.substr(start);
    line_.erase(start);
    if (!keys_.echo) return;
    if (!keys_.visualErase) {
        show(std::string(1, static_cast<char>(keys_.erase)), echo);
        return;
    }
    if (character == "\t") {
        // A tab wrote nothing: the cursor goes back over the columns it moved on.
        const int from = columnAfter(std::string_view(line_), startColumn_);
        echo.append(static_cast<std::size_t>(columnAfter("\t", from) - from), '\b');
        return;
    }
    for (int i = columns(character); i > 0; --i) echo += "\b \b";
}

std::size_t LineEditor::characterLength(std::string_view rest) const {
    const int length = encoding_ == Encoding::Utf8 ? utf8SequenceLength(rest) : gbSequenceLength(rest);
    return length > 0 ? static_cast<std::size_t>(length) : length == 0 ? 1 : rest.size();
}

std::size_t LineEditor::lastCharacterStart() const {
    // GBK trail bytes look like lead bytes, so characters are found from the start of the line.
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < line_.size(); pos += characterLength(std::string_view(line_).substr(pos))) {
        start = pos;
    }
    return start;
}

int LineEditor::columnAfter(std::string_view text, int column) {
    while (!text.empty()) {
        const std::size_t length = characterLength(text);
        const std::string_view character = text.substr(0, length);
        column = character == "\t" ? (column / 8 + 1) * 8 : column + columns(character);
        text.remove_prefix(length);
    }
    return column;
}

int LineEditor::columns(std::string_view character) {
    const unsigned char first = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) {
        if (isControl(first)) return keys_.echoControl ? 2 : 0;
        return 1;
    }
    char32_t codePoint = 0;
    if (encoding_ == Encoding::Utf8) {
        if (utf8SequenceLength(character) != static_cast<int>(character.size())) return 1;
        codePoint = firstCodePoint(character);
    } else {
        std::string utf8;
        if (gbSequenceLength(character) != static_cast<int>(character.size()) ||
            !codec_.toUtf8(character, utf8)) {
            return 2;  // a GBK terminal shows a double-byte code it lacks as two columns
        }
        codePoint = firstCodePoint(utf8);
    }
    return codec_.isWide(codePoint) || ambiguous_ == AmbiguousWidth::Wide ? 2 : 1;
}
