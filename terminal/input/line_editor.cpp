#include "terminal/input/line_editor.h"

#include <algorithm>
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

LineEditor::LineEditor(const EditingKeys& keys, Speech& speech) : keys_(keys), speech_(speech) {}

// ---- The state: what the keys do to the line.

LineEditor::Fed LineEditor::feed(char byte) {
    const int key = static_cast<unsigned char>(byte);
    if (literalNext_) {
        literalNext_ = false;
        take(byte);
        return Fed::Editing;
    }
    // A byte that ends a sequence without belonging to it is a key of its own.
    if (!escape_.empty() && continueEscape(byte)) return Fed::Editing;
    const bool lineEnd = byte == '\n' || key == keys_.endOfLine || key == keys_.endOfLine2;
    const bool special = lineEnd || key == keys_.literalNext || key == keys_.erase || key == keys_.wordErase ||
                         key == keys_.kill || key == keys_.reprint || key == keys_.endOfFile;
    if (byte == '\x1b' && !special) {
        resolve(true);
        escape_ = "\x1b";
        return Fed::Editing;
    }
    if (!special) {
        take(byte);
        return Fed::Editing;
    }
    // A key ends a character begun before it: what was begun stands alone.
    resolve(true);
    if (key == keys_.literalNext) {
        literalNext_ = true;
    } else if (key == keys_.erase) {
        if (cursor_ > 0) erase(before(cursor_), cursor_);
    } else if (key == keys_.wordErase) {
        // Back to the start of the word before the cursor, its blanks too.
        std::size_t from = cursor_;
        const auto blankBefore = [&] { return from > 0 && before(from) == from - 1 && isBlank(line_[from - 1]); };
        while (blankBefore()) from = before(from);
        while (from > 0 && !blankBefore()) from = before(from);
        erase(from, cursor_);
    } else if (key == keys_.kill) {
        erase(0, cursor_);
    } else if (key == keys_.reprint) {
        reprint_ = keys_.echo;
    } else if (key == keys_.endOfFile) {
        if (line_.empty()) return Fed::Ended;
        return finishLine({});
    } else {  // a line end: it always fits, and ends the line wherever the cursor stands
        return finishLine(std::string_view(&byte, 1));
    }
    return Fed::Editing;
}

bool LineEditor::continueEscape(char byte) {
    if (escape_.size() == 1) {
        if (byte == '[' || byte == 'O') {
            escape_ += byte;
            return true;
        }
        // ESC alone, then a key of its own; or ESC with a key (Alt and the key): one key.
        escape_.clear();
        refuse();
        return !isControl(byte);
    }
    const auto b = static_cast<unsigned char>(byte);
    if (isControl(byte)) {  // a sequence cut short: what came of it is refused
        escape_.clear();
        refuse();
        return false;
    }
    escape_ += byte;
    if (b >= 0x40 && b <= 0x7E) {  // its final byte
        const std::string sequence = escape_.substr(1);
        escape_.clear();
        escapeKey(sequence);
    } else if (escape_.size() > kLongestEscape) {
        escape_.clear();
        refuse();
    }
    return true;
}

void LineEditor::escapeKey(std::string_view sequence) {
    if (sequence == "[D" || sequence == "OD") {
        if (cursor_ > 0) cursor_ = before(cursor_);
    } else if (sequence == "[C" || sequence == "OC") {
        if (cursor_ < line_.size()) cursor_ = after(cursor_);
    } else if (sequence == "[H" || sequence == "OH" || sequence == "[1~" || sequence == "[7~") {
        cursor_ = 0;
    } else if (sequence == "[F" || sequence == "OF" || sequence == "[4~" || sequence == "[8~") {
        cursor_ = line_.size();
    } else if (sequence == "[3~" || sequence == "[P") {
        // Delete: ESC [ 3 ~, or ESC [ P, which st sends where the keypad is not in application
        // mode (the game never puts it there: the keypad types digits, and moves are digits).
        if (cursor_ < line_.size()) erase(cursor_, after(cursor_));
    } else {
        refuse();  // any other key: never text
    }
}

void LineEditor::refuse() {
    if (keys_.echo) ++bells_;
}

void LineEditor::take(char byte) {
    pending_ += byte;
    resolve(false);
}

void LineEditor::resolve(bool force) {
    while (!pending_.empty()) {
        const int length = speech_.columns().sequenceLength(pending_);
        if (length < 0 && !force) return;
        // Not a character: its first byte stands alone, and what follows is looked at again.
        const std::size_t taken = length > 0 ? static_cast<std::size_t>(length) : 1;
        insert(std::string_view(pending_).substr(0, taken));
        pending_.erase(0, taken);
    }
}

void LineEditor::insert(std::string_view character) {
    if (line_.size() + character.size() > MAX_LINE) {
        if (keys_.echo && keys_.bellWhenFull) ++bells_;
        return;
    }
    // What the game cannot keep as typed (a character GBK lacks) is refused as it is typed, with
    // the bell, so that what the line shows is what the game reads and Score.txt keeps.
    if (!speech_.columns().keepable(character)) {
        refuse();
        return;
    }
    line_.insert(cursor_, character);
    cursor_ += character.size();
}

void LineEditor::erase(std::size_t from, std::size_t to) {
    assert(from <= to && to <= line_.size());
    line_.erase(from, to - from);
    cursor_ = from;
}

LineEditor::Fed LineEditor::finishLine(std::string_view end) {
    finishedText_ = std::move(line_);
    finished_ = finishedText_ + std::string(end);
    line_.clear();
    cursor_ = 0;
    const bool newline = end == "\n";
    finishedWithLineEnd_ = newline && (keys_.echo || keys_.echoNewline);
    endEcho_ = finishedWithLineEnd_ ? "\n" : (!newline && !end.empty() && keys_.echo ? shown(end) : "");
    drawFinished_ = true;
    return Fed::Finished;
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
    pending_.clear();
    escape_.clear();
    cursor_ = 0;
    literalNext_ = false;
}

// ---- The line's characters, as the terminal speaks now.

std::size_t LineEditor::lengthAt(std::string_view rest) const {
    // A byte that starts no character stands alone, and so does each of a character the line
    // holds cut short (a key came before its last bytes): it is final, whatever follows it.
    const int length = speech_.columns().sequenceLength(rest);
    return length > 0 ? static_cast<std::size_t>(length) : 1;
}

std::vector<std::size_t> LineEditor::characterStarts() const {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < line_.size(); at += lengthAt(std::string_view(line_).substr(at))) starts.push_back(at);
    return starts;
}

std::size_t LineEditor::before(std::size_t offset) const {
    std::size_t start = 0;
    for (const std::size_t at : characterStarts()) {
        if (at >= offset) break;
        start = at;
    }
    return start;
}

std::size_t LineEditor::after(std::size_t offset) const {
    for (const std::size_t at : characterStarts()) {
        if (at > offset) return at;
    }
    return line_.size();
}

// ---- The refresh.

std::vector<LineEditor::Cell> LineEditor::layOut(std::string_view line, int width) {
    std::vector<Cell> cells;
    ScreenPosition at = start_;
    for (std::size_t offset = 0; offset < line.size();) {
        const std::size_t length = lengthAt(line.substr(offset));
        const std::string shownCharacter = shownAt(line.substr(offset, length), at, width);
        at = positionAfter(shownCharacter, at, width, speech_.columns());
        cells.push_back({offset, length, shownCharacter, at});
        offset += length;
    }
    return cells;
}

std::string LineEditor::shownAt(std::string_view character, ScreenPosition at, int width) {
    if (character != "\t") return shown(character);
    // A tab shows as blanks up to the next tab stop, or the end of its row: the same on every
    // terminal, where a terminal's own tab at a full row's pending wrap goes where they disagree.
    if (fillsRow(at, width)) return std::string(8, ' ');
    const int stop = (at.col / 8 + 1) * 8;
    return std::string(static_cast<std::size_t>((width > 0 ? std::min(stop, width) : stop) - at.col), ' ');
}

std::string LineEditor::shown(std::string_view character) {
    const unsigned char c = static_cast<unsigned char>(character[0]);
    if (character.size() == 1 && isControlByte(c)) {
        if (!keys_.echoControl) return std::string(character);
        return std::string{'^', static_cast<char>(c ^ 0x40)};
    }
    // What the terminal could not draw, or would obey (a C1 control in UTF-8), shows as what
    // the game will read or show for it.
    TerminalColumns& columns = speech_.columns();
    const bool whole = columns.sequenceLength(character) == static_cast<int>(character.size());
    const bool c1 = whole && columns.encoding() == Encoding::Utf8 && isC1Control(firstCodePoint(character));
    return whole && !c1 ? std::string(character) : std::string("?");
}

ScreenPosition LineEditor::cellOf(ScreenPosition position, int width) const {
    if (fillsRow(position, width)) return ScreenPosition{position.row + 1, 0};
    return position;
}

void LineEditor::moveTo(ScreenPosition cell, std::string& out) {
    if (cell.row < at_.row) out += "\x1b[" + std::to_string(at_.row - cell.row) + "A";
    if (cell.row > at_.row) out += "\x1b[" + std::to_string(cell.row - at_.row) + "B";
    // The column by number: a full row's pending wrap leaves the cursor where terminals
    // disagree, and a move from there by columns would go astray.
    if (wrapPending_ || cell.row != at_.row || cell.col != at_.col) {
        out += cell.col == 0 ? std::string("\r") : "\x1b[" + std::to_string(cell.col + 1) + "G";
    }
    at_ = cell;
    wrapPending_ = false;
}

void LineEditor::draw(const std::vector<Cell>& cells, int width, std::string& out) {
    const auto same = [](const Cell& a, const Cell& b) { return a.shown == b.shown && a.end == b.end; };
    std::size_t first = 0;
    while (first < cells.size() && first < shown_.size() && same(cells[first], shown_[first])) ++first;
    if (first == cells.size() && first == shown_.size()) return;  // nothing shows otherwise
    // Where the first cell that differs begins: after the one before it, which stands as it did.
    const auto startOf = [&](std::size_t i) { return i == 0 ? start_ : cells[i - 1].end; };
    const ScreenPosition from = startOf(first);
    const bool there = at_ == from && wrapPending_ == fillsRow(from, width);
    if (first < shown_.size()) {
        // Something stood from there on, on rows that are there: erased from its cell (not from
        // a full row's pending wrap, where ESC [ J would take the row's last cell).
        if (!there || wrapPending_) moveTo(cellOf(from, width), out);
        out += "\x1b[J";
    } else if (!there && fillsRow(from, width) && first > 0) {
        // Only new cells, after a row filled exactly: no move gets to its pending wrap, and the
        // row below may not be there yet (a cursor-down stops at the screen's last row). The cell
        // before is drawn again, and the terminal wraps and scrolls as it draws on.
        --first;
        moveTo(cellOf(startOf(first), width), out);
    } else if (!there) {
        moveTo(cellOf(from, width), out);
    }
    for (std::size_t i = first; i < cells.size(); ++i) {
        out += cells[i].shown;
        at_ = cells[i].end;
        wrapPending_ = fillsRow(at_, width);
    }
    shown_ = cells;
}

void LineEditor::moveToEnd(const std::vector<Cell>& cells, int width, std::string& out) {
    const ScreenPosition lineEnd = cells.empty() ? start_ : cells.back().end;
    if (at_ == lineEnd && wrapPending_ == fillsRow(lineEnd, width)) return;
    if (!fillsRow(lineEnd, width) || cells.empty()) {
        moveTo(cellOf(lineEnd, width), out);
        return;
    }
    // A full row's pending wrap, where no move gets: the last character drawn again leaves the
    // cursor there, so that a line end goes to the next row and no further.
    moveTo(cellOf(cells.size() == 1 ? start_ : cells[cells.size() - 2].end, width), out);
    out += cells.back().shown;
    at_ = lineEnd;
    wrapPending_ = true;
}

std::string LineEditor::drawAfter(std::string_view prompt, int width, bool fresh) {
    std::string out(static_cast<std::size_t>(bells_), '\a');
    bells_ = 0;
    if (fresh) {
        start_ = positionAfter(prompt, ScreenPosition{}, width, speech_.columns());
        at_ = start_;
        wrapPending_ = fillsRow(start_, width);
        shown_.clear();
    }
    // A late answer may have split the line into other characters: the cursor goes to its end.
    if (!drawFinished_ && cursor_ != line_.size()) {
        const std::vector<std::size_t> starts = characterStarts();
        if (!std::binary_search(starts.begin(), starts.end(), cursor_)) cursor_ = line_.size();
    }
    const std::string_view text = drawFinished_ ? std::string_view(finishedText_) : std::string_view(line_);
    std::vector<Cell> cells = layOut(text, width);
    if (keys_.echo) {
        draw(cells, width, out);
        if (reprint_ && !drawFinished_) {
            // As the kernel does: the key (after the line), then the line again on a row of its own.
            out += shown(std::string(1, static_cast<char>(keys_.reprint))) + "\n";
            start_ = ScreenPosition{at_.row + 1, 0};
            at_ = start_;
            wrapPending_ = false;
            shown_.clear();
            cells = layOut(text, width);
            draw(cells, width, out);
        }
        // The cursor where it stands in the line (at its end for a line finished).
        if (!drawFinished_ && cursor_ < text.size()) {
            const auto at = std::find_if(cells.begin(), cells.end(), [&](const Cell& c) { return c.offset == cursor_; });
            moveTo(cellOf(at == cells.begin() ? start_ : std::prev(at)->end, width), out);
        } else {
            moveToEnd(cells, width, out);
        }
    }
    reprint_ = false;
    if (drawFinished_) {
        out += endEcho_;
        shownFinished_.clear();
        if (keys_.echo) {
            for (const Cell& cell : cells) shownFinished_ += cell.shown;
        }
        drawFinished_ = false;
        shown_.clear();
    }
    return out;
}
