#include "terminal/input/line_editor.h"

#include <cassert>

#include "encoding/controls.h"
#include "encoding/sequences.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

LineEditor::LineEditor(const EditingKeys& keys, Encoding encoding, AmbiguousWidth ambiguous)
    : keys_(keys), columns_(encoding, ambiguous) {}

LineEditor::Fed LineEditor::feed(char byte, std::string& echo) {
    const int key = static_cast<unsigned char>(byte);
    if (literalNext_) {
        literalNext_ = false;
        take(byte, echo);
        return Fed::Editing;
    }
    const bool lineEnd = byte == '\n' || key == keys_.endOfLine || key == keys_.endOfLine2;
    const bool special = lineEnd || key == keys_.literalNext || key == keys_.erase || key == keys_.wordErase ||
                         key == keys_.kill || key == keys_.reprint || key == keys_.endOfFile;
    if (!special) {
        take(byte, echo);
        return Fed::Editing;
    }
    // A key ends a character begun before it: what was begun stands alone.
    resolve(true, echo);
    if (key == keys_.literalNext) {
        literalNext_ = true;
    } else if (key == keys_.erase) {
        erase(echo);
    } else if (key == keys_.wordErase) {
        while (!line_.empty() && isBlank(line_.back())) erase(echo);
        while (!line_.empty() && !isBlank(line_.back())) erase(echo);
    } else if (key == keys_.kill) {
        while (!line_.empty()) erase(echo);
    } else if (key == keys_.reprint) {
        // As the kernel does: the key, then the line again on a line of its own.
        if (keys_.echo) {
            show(std::string_view(&byte, 1), echo);
            echo += '\n';
            echo += shown();
        }
        startAfter("");
    } else if (key == keys_.endOfFile) {
        if (line_.empty()) return Fed::Ended;
        return finishLine({});
    } else {  // a line end: it always fits
        if (byte == '\n' && (keys_.echo || keys_.echoNewline)) {
            echo += '\n';
        } else if (keys_.echo) {
            show(std::string_view(&byte, 1), echo);
        }
        return finishLine(std::string_view(&byte, 1));
    }
    return Fed::Editing;
}

LineEditor::Fed LineEditor::finishLine(std::string_view end) {
    finished_ = std::move(line_);
    finished_ += end;
    line_.clear();
    lengths_.clear();
    ends_.clear();
    return Fed::Finished;
}

void LineEditor::startAfter(std::string_view prompt) {
    prompt_ = prompt;
    layOut();
}

bool LineEditor::setWidth(int columns) {
    if (columns == width_) return false;
    const bool wrapped = end().row > 0;
    width_ = columns;
    layOut();
    return wrapped || end().row > 0;
}

void LineEditor::layOut() {
    belowEnd_ = false;
    start_ = positionAfter(prompt_, ScreenPosition{}, width_, columns_);
    ends_.clear();
    std::string_view line = line_;
    for (const std::uint8_t length : lengths_) {
        std::string shownCharacter;
        show(line.substr(0, length), shownCharacter);
        ends_.push_back(positionAfter(shownCharacter, end(), width_, columns_));
        line.remove_prefix(length);
    }
}

std::string LineEditor::takeLine() {
    std::string line = std::move(finished_);
    finished_.clear();
    return line;
}

void LineEditor::finish(std::string& out) {
    out += line_;
    out += pending_;
    line_.clear();
    lengths_.clear();
    ends_.clear();
    pending_.clear();
    literalNext_ = false;
}

void LineEditor::speak(Encoding encoding, AmbiguousWidth ambiguous) {
    columns_.measureAs(encoding, ambiguous);
    const std::string bytes = line_ + pending_;
    line_.clear();
    lengths_.clear();
    ends_.clear();
    pending_.clear();
    std::string ignored;  // the bytes are on the screen already
    for (const char byte : bytes) take(byte, ignored);
}

void LineEditor::take(char byte, std::string& echo) {
    pending_ += byte;
    resolve(false, echo);
}

void LineEditor::resolve(bool force, std::string& echo) {
    while (!pending_.empty()) {
        const int length = columns_.sequenceLength(pending_);
        if (length < 0 && !force) return;
        // Not a character: its first byte stands alone, and what follows is looked at again.
        const std::size_t taken = length > 0 ? static_cast<std::size_t>(length) : 1;
        add(std::string_view(pending_).substr(0, taken), echo);
        pending_.erase(0, taken);
    }
}

void LineEditor::add(std::string_view character, std::string& echo) {
    if (line_.size() + character.size() > MAX_LINE) {
        if (keys_.echo && keys_.bellWhenFull) echo += '\a';
        return;
    }
    // What the game cannot keep as typed (a character GBK lacks) is refused as it is typed, with
    // the bell, so that what the line shows is what the game reads and Score.txt keeps.
    if (!columns_.keepable(character)) {
        if (keys_.echo) echo += '\a';
        return;
    }
    line_ += character;
    lengths_.push_back(static_cast<std::uint8_t>(character.size()));
    std::string shownCharacter;
    show(character, shownCharacter);
    ends_.push_back(positionAfter(shownCharacter, end(), width_, columns_));
    belowEnd_ = false;
    if (keys_.echo) echo += shownCharacter;
}

std::string LineEditor::shown() const {
    std::string echo;
    if (keys_.echo) echo = echoOfCharacters(line_) + echoOfCharacters(pending_);
    return echo;
}

std::string LineEditor::echoOf(std::string_view line) const {
    std::string echo;
    const bool ended = !line.empty() && line.back() == '\n';
    if (ended) line.remove_suffix(1);
    if (keys_.echo) echo = echoOfCharacters(line);
    if (ended && (keys_.echo || keys_.echoNewline)) echo += '\n';
    return echo;
}

std::string LineEditor::echoOfCharacters(std::string_view bytes) const {
    std::string echo;
    while (!bytes.empty()) {
        const std::size_t length = columns_.characterLength(bytes);
        show(bytes.substr(0, length), echo);
        bytes.remove_prefix(length);
    }
    return echo;
}

void LineEditor::show(std::string_view character, std::string& echo) const {
    const unsigned char c = static_cast<unsigned char>(character[0]);
    if (character.size() == 1 && isControlByte(c) && c != '\t') {
        if (keys_.echoControl) {
            echo += '^';
            echo += static_cast<char>(c ^ 0x40);
        } else {
            echo += character;
        }
        return;
    }
    // What the terminal could not draw, or would obey (a C1 control in UTF-8), shows as what
    // the game will read or show for it.
    const bool whole = columns_.sequenceLength(character) == static_cast<int>(character.size());
    const bool c1 = whole && columns_.encoding() == Encoding::Utf8 && isC1Control(firstCodePoint(character));
    echo += whole && !c1 ? character : std::string_view("?");
}

void LineEditor::erase(std::string& echo) {
    assert(lengths_.size() == ends_.size());
    if (line_.empty()) return;
    const std::size_t length = lengths_.back();
    const bool tab = line_.compare(line_.size() - length, length, "\t") == 0;
    const ScreenPosition from = end();
    line_.resize(line_.size() - length);
    lengths_.pop_back();
    ends_.pop_back();
    if (!keys_.echo) return;
    if (!keys_.visualErase) {
        show(std::string(1, static_cast<char>(keys_.erase)), echo);
        return;
    }
    // Where the terminal has its cursor: after the character, or, where that fills its row, in
    // the last column, the wrap pending; or where an earlier rub-out left it. It goes back to
    // where the rest of the line ends, or, where that fills its row, to the start of the next
    // one, where the next character would go.
    const bool full = width_ > 0 && from.col >= width_ && !belowEnd_;
    ScreenPosition cursor = from;
    if (full) cursor.col = width_ - 1;
    if (belowEnd_) cursor = ScreenPosition{from.row + 1, 0};
    const ScreenPosition after = end();
    belowEnd_ = width_ > 0 && after.col >= width_;
    const ScreenPosition to = belowEnd_ ? ScreenPosition{after.row + 1, 0} : after;
    if (!full && to.row == cursor.row) {
        // On the same row: back over the columns it took, blanking them; a tab wrote nothing.
        for (int i = cursor.col - to.col; i > 0; --i) echo += tab ? "\b" : "\b \b";
        return;
    }
    // Up to the row it began on and across, and away with the rest.
    echo += '\r';
    if (cursor.row > to.row) echo += "\x1b[" + std::to_string(cursor.row - to.row) + "A";
    if (to.col > 0) echo += "\x1b[" + std::to_string(to.col) + "C";
    echo += "\x1b[J";
}
