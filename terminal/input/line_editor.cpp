#include "terminal/input/line_editor.h"

#include <cassert>

#include "encoding/controls.h"
#include "encoding/sequences.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Longer than any key a terminal sends: what is still no whole sequence then is dropped.
constexpr std::size_t kLongestEscape = 32;

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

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
    // A byte that ends a sequence without belonging to it is a key of its own.
    if (!escape_.empty() && continueEscape(byte, echo)) return Fed::Editing;
    const bool lineEnd = byte == '\n' || key == keys_.endOfLine || key == keys_.endOfLine2;
    const bool special = lineEnd || key == keys_.literalNext || key == keys_.erase || key == keys_.wordErase ||
                         key == keys_.kill || key == keys_.reprint || key == keys_.endOfFile;
    if (byte == '\x1b' && !special) {
        resolve(true, echo);
        escape_ = "\x1b";
        return Fed::Editing;
    }
    if (!special) {
        take(byte, echo);
        return Fed::Editing;
    }
    // A key ends a character begun before it: what was begun stands alone.
    resolve(true, echo);
    if (key == keys_.literalNext) {
        literalNext_ = true;
    } else if (key == keys_.erase) {
        eraseBefore(echo);
    } else if (key == keys_.wordErase || key == keys_.kill) {
        // Back to the start of the word before the cursor (its blanks too), or of the line.
        std::size_t from = cursor_;
        if (key == keys_.kill) {
            from = 0;
        } else {
            // A character at a time, `offset` the bytes before `from`.
            std::size_t offset = offsetOf(from);
            const auto blankBefore = [&] { return lengths_[from - 1] == 1 && isBlank(line_[offset - 1]); };
            const auto back = [&] { offset -= lengths_[--from]; };
            while (from > 0 && blankBefore()) back();
            while (from > 0 && !blankBefore()) back();
        }
        if (cursor_ == lengths_.size()) {
            while (cursor_ > from) eraseBefore(echo);  // each rubbed out as the terminal does
        } else if (from < cursor_) {
            remove(from, cursor_, echo);
        }
    } else if (key == keys_.reprint) {
        // As the kernel does: the key (after the line), then the line again on a line of its own.
        if (keys_.echo) {
            moveToEnd(echo);
            show(std::string_view(&byte, 1), echo);
            echo += '\n';
        }
        startAfter("");
        echo += redraw();
    } else if (key == keys_.endOfFile) {
        if (line_.empty()) return Fed::Ended;
        return finishLine({});
    } else {  // a line end: it always fits, and ends the line wherever the cursor stands
        if (keys_.echo) moveToEnd(echo);
        if (byte == '\n' && (keys_.echo || keys_.echoNewline)) {
            echo += '\n';
        } else if (keys_.echo) {
            show(std::string_view(&byte, 1), echo);
        }
        return finishLine(std::string_view(&byte, 1));
    }
    return Fed::Editing;
}

bool LineEditor::continueEscape(char byte, std::string& echo) {
    if (escape_.size() == 1) {
        if (byte == '[' || byte == 'O') {
            escape_ += byte;
            return true;
        }
        // ESC alone, then a key of its own; or ESC with a key (Alt and the key): one key.
        escape_.clear();
        refuse(echo);
        return !isControl(byte);
    }
    const auto b = static_cast<unsigned char>(byte);
    if (isControl(byte)) {  // a sequence cut short: what came of it is refused
        escape_.clear();
        refuse(echo);
        return false;
    }
    escape_ += byte;
    if (b >= 0x40 && b <= 0x7E) {  // its final byte
        const std::string sequence = escape_.substr(1);
        escape_.clear();
        escapeKey(sequence, echo);
    } else if (escape_.size() > kLongestEscape) {
        escape_.clear();
        refuse(echo);
    }
    return true;
}

void LineEditor::escapeKey(std::string_view sequence, std::string& echo) {
    const std::size_t count = lengths_.size();
    if (sequence == "[D" || sequence == "OD") {
        if (cursor_ > 0) moveCursor(cursor_ - 1, echo);
    } else if (sequence == "[C" || sequence == "OC") {
        if (cursor_ < count) moveCursor(cursor_ + 1, echo);
    } else if (sequence == "[H" || sequence == "OH" || sequence == "[1~" || sequence == "[7~") {
        moveCursor(0, echo);
    } else if (sequence == "[F" || sequence == "OF" || sequence == "[4~" || sequence == "[8~") {
        moveCursor(count, echo);
    } else if (sequence == "[3~") {
        if (cursor_ < count) remove(cursor_, cursor_ + 1, echo);
    } else {
        refuse(echo);  // any other key: never text
    }
}

void LineEditor::refuse(std::string& echo) {
    if (keys_.echo) echo += '\a';
}

LineEditor::Fed LineEditor::finishLine(std::string_view end) {
    finished_ = std::move(line_);
    finished_ += end;
    line_.clear();
    lengths_.clear();
    ends_.clear();
    cursor_ = 0;
    return Fed::Finished;
}

void LineEditor::startAfter(std::string_view prompt) {
    prompt_ = prompt;
    layOut();
    drawnTo(start_);
}

void LineEditor::setWidth(int columns) {
    width_ = columns;
    layOut();
}

void LineEditor::layOut() {
    start_ = positionAfter(prompt_, ScreenPosition{}, width_, columns_);
    ends_.clear();
    std::string_view line = line_;
    for (const std::uint8_t length : lengths_) {
        const ScreenPosition from = ends_.empty() ? start_ : ends_.back();
        ends_.push_back(positionAfter(shownAt(line.substr(0, length), from), from, width_, columns_));
        line.remove_prefix(length);
    }
}

ScreenPosition LineEditor::cellOf(ScreenPosition position) const {
    if (fillsRow(position)) return ScreenPosition{position.row + 1, 0};
    return position;
}

std::size_t LineEditor::offsetOf(std::size_t count) const {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < count; ++i) offset += lengths_[i];
    return offset;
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
    escape_.clear();
    cursor_ = 0;
    literalNext_ = false;
}

void LineEditor::speak(Encoding encoding, AmbiguousWidth ambiguous) {
    columns_.measureAs(encoding, ambiguous);
    const std::string bytes = line_ + pending_;
    line_.clear();
    lengths_.clear();
    ends_.clear();
    pending_.clear();
    cursor_ = 0;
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
        insert(std::string_view(pending_).substr(0, taken), echo);
        pending_.erase(0, taken);
    }
}

void LineEditor::insert(std::string_view character, std::string& echo) {
    if (line_.size() + character.size() > MAX_LINE) {
        if (keys_.echo && keys_.bellWhenFull) echo += '\a';
        return;
    }
    // What the game cannot keep as typed (a character GBK lacks) is refused as it is typed, with
    // the bell, so that what the line shows is what the game reads and Score.txt keeps.
    if (!columns_.keepable(character)) {
        refuse(echo);
        return;
    }
    const bool atEnd = cursor_ == lengths_.size();
    line_.insert(offsetOf(cursor_), character);
    lengths_.insert(lengths_.begin() + static_cast<std::ptrdiff_t>(cursor_), static_cast<std::uint8_t>(character.size()));
    if (atEnd) {
        // Drawn where the cursor stands, as the terminal would.
        const std::string shownCharacter = shownAt(character, after(cursor_));
        ends_.push_back(positionAfter(shownCharacter, after(cursor_), width_, columns_));
        ++cursor_;
        drawnTo(end());
        if (keys_.echo) echo += shownCharacter;
        return;
    }
    // Within the line: it and the rest drawn again from where it goes, the cursor after it.
    layOut();
    if (!keys_.echo) {
        ++cursor_;
        return;
    }
    redrawFrom(cursor_, echo);
    ++cursor_;
    moveTo(cellOf(after(cursor_)), echo);
}

void LineEditor::remove(std::size_t from, std::size_t to, std::string& echo) {
    assert(from <= to && to <= lengths_.size());
    const std::size_t begin = offsetOf(from);
    line_.erase(begin, offsetOf(to) - begin);
    lengths_.erase(lengths_.begin() + static_cast<std::ptrdiff_t>(from), lengths_.begin() + static_cast<std::ptrdiff_t>(to));
    cursor_ = from;
    layOut();
    if (!keys_.echo) return;
    // From where the first of them began: the rest drawn again there, and what stood after it
    // away; the cursor back where they were.
    redrawFrom(from, echo);
    if (cursor_ < lengths_.size()) moveTo(cellOf(after(cursor_)), echo);
}

void LineEditor::eraseBefore(std::string& echo) {
    assert(lengths_.size() == ends_.size());
    if (cursor_ == 0) return;
    const std::size_t count = lengths_.size();
    if (cursor_ < count) {
        remove(cursor_ - 1, cursor_, echo);
        return;
    }
    // At the line's end, as the terminal rubs a character out: back over the columns it took,
    // blanking them, where it began on the cursor's row and the cursor is no full row's pending
    // wrap; otherwise by rows and to its column.
    const std::size_t length = lengths_.back();
    const ScreenPosition to = cellOf(after(count - 1));
    const bool sameRow = !wrapPending_ && to.row == at_.row && to.col <= at_.col;
    const bool visual = keys_.echo && keys_.visualErase;
    if (visual && !sameRow) {
        remove(count - 1, count, echo);
        return;
    }
    if (visual) {
        for (int i = at_.col - to.col; i > 0; --i) echo += "\b \b";
        at_ = to;
    } else if (keys_.echo) {
        show(std::string(1, static_cast<char>(keys_.erase)), echo);  // the key itself, as without ECHOE
    }
    line_.resize(line_.size() - length);
    lengths_.pop_back();
    ends_.pop_back();
    cursor_ = lengths_.size();
}

void LineEditor::moveCursor(std::size_t to, std::string& echo) {
    if (to == cursor_) return;
    cursor_ = to;
    if (!keys_.echo) return;
    if (to == lengths_.size()) {
        moveToEnd(echo);
    } else {
        moveTo(cellOf(after(to)), echo);
    }
}

void LineEditor::redrawFrom(std::size_t from, std::string& echo) {
    moveTo(cellOf(after(from)), echo);
    drawFrom(from, echo);
}

void LineEditor::drawFrom(std::size_t from, std::string& echo) {
    echo += "\x1b[J";
    if (from == lengths_.size()) return;  // the cursor stays where it was moved
    echo += shownFrom(from);
    drawnTo(end());
}

std::string LineEditor::shownFrom(std::size_t from) const {
    std::string shown;
    std::string_view rest = std::string_view(line_).substr(offsetOf(from));
    for (std::size_t i = from; i < lengths_.size(); ++i) {
        shown += shownAt(rest.substr(0, lengths_[i]), after(i));
        rest.remove_prefix(lengths_[i]);
    }
    return shown;
}

std::string LineEditor::shownAt(std::string_view character, ScreenPosition at) const {
    if (character != "\t") {
        std::string shown;
        show(character, shown);
        return shown;
    }
    // A tab shows as blanks up to the next tab stop, or the end of its row: the same on every
    // terminal, where a terminal's own tab at a full row's pending wrap goes where they disagree.
    if (fillsRow(at)) return std::string(8, ' ');
    const int stop = (at.col / 8 + 1) * 8;
    return std::string(static_cast<std::size_t>((width_ > 0 ? std::min(stop, width_) : stop) - at.col), ' ');
}

void LineEditor::moveTo(ScreenPosition cell, std::string& echo) {
    if (cell.row < at_.row) echo += "\x1b[" + std::to_string(at_.row - cell.row) + "A";
    if (cell.row > at_.row) echo += "\x1b[" + std::to_string(cell.row - at_.row) + "B";
    // The column by number: a full row's pending wrap leaves the cursor where terminals
    // disagree, and a move from there by columns would go astray.
    if (wrapPending_ || cell.row != at_.row || cell.col != at_.col) {
        echo += cell.col == 0 ? std::string("\r") : "\x1b[" + std::to_string(cell.col + 1) + "G";
    }
    at_ = cell;
    wrapPending_ = false;
}

void LineEditor::moveToEnd(std::string& echo) {
    const ScreenPosition lineEnd = end();
    const bool full = fillsRow(lineEnd);
    if (full && wrapPending_ && at_.row == lineEnd.row) return;  // there already
    if (full && !lengths_.empty()) {
        // The last character drawn again leaves the cursor as drawing the line did, its wrap
        // pending: a line end then goes to the next row, not one further.
        const std::size_t last = lengths_.size() - 1;
        moveTo(cellOf(after(last)), echo);
        echo += shownFrom(last);
        drawnTo(lineEnd);
        return;
    }
    if (!(at_ == cellOf(lineEnd)) || wrapPending_) moveTo(cellOf(lineEnd), echo);
}

std::string LineEditor::redraw() {
    std::string echo;
    if (!keys_.echo) return echo;
    echo = shownFrom(0);
    drawnTo(end());
    if (cursor_ < lengths_.size()) moveTo(cellOf(after(cursor_)), echo);
    return echo;
}

std::string LineEditor::shown() const {
    std::string echo;
    if (keys_.echo) echo = shownFrom(0) + echoOfCharacters(pending_, end());
    return echo;
}

std::string LineEditor::echoOf(std::string_view line) const {
    std::string echo;
    const bool ended = !line.empty() && line.back() == '\n';
    if (ended) line.remove_suffix(1);
    if (keys_.echo) echo = echoOfCharacters(line, start_);
    if (ended && (keys_.echo || keys_.echoNewline)) echo += '\n';
    return echo;
}

std::string LineEditor::echoOfCharacters(std::string_view bytes, ScreenPosition at) const {
    std::string echo;
    while (!bytes.empty()) {
        const std::size_t length = columns_.characterLength(bytes);
        const std::string shown = shownAt(bytes.substr(0, length), at);
        at = positionAfter(shown, at, width_, columns_);
        echo += shown;
        bytes.remove_prefix(length);
    }
    return echo;
}

void LineEditor::show(std::string_view character, std::string& echo) const {
    const unsigned char c = static_cast<unsigned char>(character[0]);
    if (character.size() == 1 && isControlByte(c)) {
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
