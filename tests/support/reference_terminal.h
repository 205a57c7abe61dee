// Test helper: a terminal screen, written for the tests apart from the game's code, as xterm
// draws what it is sent (and, as a variant, mlterm, which differs at a full row's pending wrap):
// a grid of cells that scrolls, each a character or the second half of a wide one; a character
// that does not fit in what is left of the row goes to the next (a wide one in the last column
// leaves it blank); a row filled exactly keeps the cursor in it, the wrap pending until the
// next character; a line end is a carriage return and a line feed (the terminal's output
// processing); a backspace moves one column left (from the pending wrap, from where the cursor
// stands: the last column in xterm, a wide character's first in mlterm); the escape sequences a
// line editor uses: rows up and down, a column by number, erasing below and to the line's end.
// Characters are UTF-8 or GBK, each as wide as the test says.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// How wide the editor tests' stand-in draws a character (its bytes): ASCII one column; ● and é
// (in UTF-8 or GBK) as wide as ambiguous characters are drawn; every other (张, 三, the
// prompt's 您的选择：) two.
inline int standInWidth(std::string_view character, bool ambiguousWide) {
    if (character.size() == 1) return 1;
    for (const char* ambiguous : {"\xE2\x97\x8F", "\xC3\xA9", "\xA1\xF1", "\xA8\xA6"}) {
        if (character == ambiguous) return ambiguousWide ? 2 : 1;
    }
    return 2;
}

class ReferenceTerminal {
public:
    enum class Variant { Xterm, Mlterm };

    // `widthOf(character)`: the columns a whole character (its bytes) takes.
    ReferenceTerminal(int columns, int rows, bool gbk, Variant variant,
                      std::function<int(std::string_view)> widthOf)
        : columns_(columns), gbk_(gbk), variant_(variant), widthOf_(std::move(widthOf)),
          grid_(static_cast<std::size_t>(rows), std::vector<std::string>(static_cast<std::size_t>(columns), " ")) {}

    void feed(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            const char c = bytes[i];
            if (c == '\x1b') {
                i = escape(bytes, i);
            } else if (c == '\r') {
                col_ = 0;
                pending_ = false;
                ++i;
            } else if (c == '\n') {
                col_ = 0;
                pending_ = false;
                lineFeed();
                ++i;
            } else if (c == '\b') {
                if (col_ > 0) --col_;
                pending_ = false;
                ++i;
            } else if (c == '\t') {
                col_ = std::min((col_ / 8 + 1) * 8, columns_ - 1);
                pending_ = false;
                ++i;
            } else if (c == '\a') {
                ++i;
            } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                throw std::runtime_error("a control character drawn: " + std::to_string(static_cast<int>(c)));
            } else {
                const std::size_t length = characterLength(bytes.substr(i));
                put(bytes.substr(i, length));
                i += length;
            }
        }
    }

    int row() const { return row_; }
    bool wrapPending() const { return pending_; }
    int column() const { return col_; }
    // Where the next character goes: the next row's start from a pending wrap.
    int nextRow() const { return pending_ ? row_ + 1 : row_; }
    int nextColumn() const { return pending_ ? 0 : col_; }
    int scrolled() const { return scrolled_; }
    int rows() const { return static_cast<int>(grid_.size()); }

    // The row as its cells show it, the second halves of wide characters left out.
    std::string text(int r) const {
        std::string line;
        for (const std::string& cell : grid_[static_cast<std::size_t>(r)]) line += cell;
        return line;
    }

private:
    std::size_t characterLength(std::string_view rest) const {
        const auto lead = static_cast<unsigned char>(rest[0]);
        std::size_t length = 1;
        if (gbk_) {
            length = lead >= 0x81 && lead <= 0xFE ? 2 : 1;
        } else if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        if (length > rest.size()) throw std::runtime_error("a character cut short");
        return length;
    }

    void put(std::string_view character) {
        const int width = widthOf_(character);
        if (pending_) {
            col_ = 0;
            pending_ = false;
            lineFeed();
        }
        if (col_ + width > columns_) {  // a wide character in the last column: that one stays blank
            cell(col_) = " ";
            col_ = 0;
            lineFeed();
        }
        // Half a wide character written over takes the other half with it.
        if (cell(col_).empty() && col_ > 0) cell(col_ - 1) = " ";
        if (col_ + width < columns_ && cell(col_ + width).empty()) cell(col_ + width) = " ";
        cell(col_) = std::string(character);
        for (int extra = 1; extra < width; ++extra) cell(col_ + extra).clear();
        col_ += width;
        if (col_ >= columns_) {
            pending_ = true;
            col_ = variant_ == Variant::Mlterm ? columns_ - width : columns_ - 1;
        }
    }

    std::string& cell(int c) { return grid_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(c)]; }

    void lineFeed() {
        if (row_ + 1 < rows()) {
            ++row_;
            return;
        }
        grid_.erase(grid_.begin());
        grid_.emplace_back(static_cast<std::size_t>(columns_), " ");
        ++scrolled_;
    }

    void erase(int r, int from) {
        for (int c = from; c < columns_; ++c) grid_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = " ";
        // Half a wide character erased takes its first half with it.
        if (from > 0 && from < columns_ && grid_[static_cast<std::size_t>(r)][static_cast<std::size_t>(from)].empty()) {
            grid_[static_cast<std::size_t>(r)][static_cast<std::size_t>(from - 1)] = " ";
        }
    }

    std::size_t escape(std::string_view bytes, std::size_t at) {
        if (at + 1 >= bytes.size() || bytes[at + 1] != '[') throw std::runtime_error("an escape that is no CSI");
        std::size_t end = at + 2;
        int number = 0;
        bool given = false;
        for (; end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9'; ++end) {
            number = number * 10 + (bytes[end] - '0');
            given = true;
        }
        if (end >= bytes.size()) throw std::runtime_error("an escape cut short");
        const int count = given && number > 0 ? number : 1;
        switch (bytes[end]) {
            case 'A':
                row_ = std::max(0, row_ - count);
                break;
            case 'B':
                row_ = std::min(rows() - 1, row_ + count);
                break;
            case 'G':
                col_ = std::min(count, columns_) - 1;
                break;
            case 'J':
                if (given && number != 0) throw std::runtime_error("an erase of more than below");
                erase(row_, col_);
                for (int r = row_ + 1; r < rows(); ++r) erase(r, 0);
                break;
            case 'K':
                erase(row_, col_);
                break;
            default:
                throw std::runtime_error(std::string("an escape sequence no line editor needs: ") + bytes[end]);
        }
        pending_ = false;
        return end + 1;
    }

    int columns_;
    bool gbk_;
    Variant variant_;
    std::function<int(std::string_view)> widthOf_;
    std::vector<std::vector<std::string>> grid_;
    int row_ = 0;
    int col_ = 0;
    bool pending_ = false;
    int scrolled_ = 0;
};
