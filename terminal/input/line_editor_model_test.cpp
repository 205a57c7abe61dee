// The line editor against a model, with random keys (characters narrow, wide, ambiguous, ones
// the game cannot keep, bytes that are no character, tabs, control characters; erase,
// word-erase, kill, literal-next, the cursor keys, Delete in both its forms, keys refused,
// Enter), in random windows, both encodings, both widths of ambiguous characters, on a stand-in
// xterm and a stand-in mlterm, with resizes and continues (the screen drawn again, as the input
// does). The editor draws after a key, or after a few that came in one read (a paste). Each time,
// the screen, drawn on by the editor's drawings alone, must show the prompt and what the line
// holds, and nothing after it, with the cursor where the next character goes; at every Enter the
// line handed over must be the line shown. A failing run prints its seed and keys:
//   REVERSI_LINE_EDITOR_SEED=<seed> reversi_tests --gtest_filter='LineEditorModel.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "terminal/input/line_editor.h"
#include "tests/support/reference_terminal.h"
#include "tests/support/seeds.h"

namespace {

constexpr int kRuns = 150;
constexpr int kKeys = 250;
constexpr int kRows = 8;

// A character the player may type, in both encodings where it has a form, and what it is.
struct Typed {
    const char* name;
    std::string utf8;
    std::string gbk;  // empty: a GBK terminal cannot send it
    bool keepable;    // the game keeps it (GBK has it, or it reads as "?")
    std::string shown;  // how the line shows it ("" for as it is)
};

const std::vector<Typed>& typedCharacters() {
    static const std::vector<Typed> characters = {
        {"a", "a", "a", true, ""},
        {"b", "b", "b", true, ""},
        {"blank", " ", " ", true, ""},
        {"1", "1", "1", true, ""},
        {"张", "\xE5\xBC\xA0", "\xD5\xC5", true, ""},
        {"三", "\xE4\xB8\x89", "\xC8\xFD", true, ""},
        {"●", "\xE2\x97\x8F", "\xA1\xF1", true, ""},
        {"é", "\xC3\xA9", "\xA8\xA6", true, ""},
        {"ä", "\xC3\xA4", "", false, ""},
        {"an emoji", "\xF0\x9F\x98\x80", "", false, ""},
        {"a four-byte GB18030 form", "", "\x81\x30\x8A\x31", false, ""},
        {"a byte that is no character", "\xFF", "\xFF", true, "?"},
        {"^A", "\x01", "\x01", true, "^A"},
        {"a tab", "\t", "\t", true, ""},
    };
    return characters;
}

// The line as the model has it: each character's bytes and how it shows.
struct Character {
    std::string bytes;
    std::string shown;
};

class EditingRun {
public:
    explicit EditingRun(unsigned seed) : pick_(seed) {
        gbk_ = below(2) == 0;
        wide_ = below(2) == 0;
        variant_ = below(2) == 0 ? ReferenceTerminal::Variant::Xterm : ReferenceTerminal::Variant::Mlterm;
        width_ = 6 + below(35);
        static const char* const prompts[] = {"", "> ", "\xE6\x82\xA8\xE7\x9A\x84\xE9\x80\x89\xE6\x8B\xA9\xEF\xBC\x9A"};
        const int which = below(4);
        prompt_ = which < 3 ? std::string(prompts[which]) : std::string(static_cast<std::size_t>(below(50)), 'p');
        if (gbk_ && which == 2) prompt_ = "\xC4\xFA\xB5\xC4\xD1\xA1\xD4\xF1\xA3\xBA";  // 您的选择：
        speech_ = std::make_unique<Speech>(Decision{gbk_ ? Encoding::Gbk : Encoding::Utf8,
                                                    wide_ ? AmbiguousWidth::Wide : AmbiguousWidth::Narrow});
        editor_ = std::make_unique<LineEditor>(EditingKeys{}, *speech_);
        log_ << (gbk_ ? "GBK" : "UTF-8") << ", ambiguous " << (wide_ ? "wide" : "narrow") << ", "
             << (variant_ == ReferenceTerminal::Variant::Xterm ? "xterm" : "mlterm") << ", " << width_
             << " columns, a prompt of " << prompt_.size() << " bytes; keys:";
        newScreen(below(kRows));
    }

    // "" when every key was as the model says; else what went wrong, after the keys before it.
    std::string play() {
        for (int key = 0; key < kKeys && failure_.empty(); ++key) step();
        return failure_.empty() ? "" : log_.str() + "\n" + failure_;
    }

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(pick_); }

    // A screen cleared, the prompt drawn at `row`, the line drawn after it: as at the start, and
    // as the input draws it all again after a resize or a continue.
    void newScreen(int row) {
        terminal_ = std::make_unique<ReferenceTerminal>(
            width_, kRows, gbk_, variant_, [wide = wide_](std::string_view c) { return standInWidth(c, wide); });
        for (int i = 0; i < row; ++i) terminal_->feed("\n");
        promptAt();
        draw(editor_->drawAfter(prompt_, width_, true));
    }

    void promptAt() {
        promptRow_ = terminal_->row();
        scrolledAtPrompt_ = terminal_->scrolled();
        draw(prompt_);
    }

    void draw(const std::string& bytes) {
        try {
            terminal_->feed(bytes);
        } catch (const std::exception& e) {
            failure_ = std::string("the echo: ") + e.what();
        }
    }

    void key(const std::string& name, const std::string& bytes) {
        log_ << " " << name;
        for (const char byte : bytes) {
            if (editor_->feed(byte) == LineEditor::Fed::Finished) finished_ = editor_->takeLine();
        }
    }

    // What the keys since the last drawing changed, drawn (the line finished with them too).
    void drawLine() {
        const std::string drawing = editor_->drawAfter(prompt_, width_, false);
        if (std::getenv("REVERSI_LINE_EDITOR_TRACE") != nullptr) {
            std::cerr << "drawn: ";
            for (const char c : drawing) {
                if (static_cast<unsigned char>(c) < 0x20) {
                    std::cerr << "\\x" << std::hex << static_cast<int>(c) << std::dec;
                } else {
                    std::cerr << c;
                }
            }
            std::cerr << "\n";
        }
        draw(drawing);
    }

    void insert(const std::string& bytes, const std::string& shown) {
        std::size_t size = 0;
        for (const Character& c : line_) size += c.bytes.size();
        if (size + bytes.size() > LineEditor::MAX_LINE) return;
        line_.insert(line_.begin() + static_cast<std::ptrdiff_t>(cursor_), {bytes, shown.empty() ? bytes : shown});
        ++cursor_;
    }

    void removeBefore(std::size_t from) {
        line_.erase(line_.begin() + static_cast<std::ptrdiff_t>(from), line_.begin() + static_cast<std::ptrdiff_t>(cursor_));
        cursor_ = from;
    }

    static bool blank(const Character& c) { return c.bytes == " " || c.bytes == "\t"; }

    // How many rows the prompt and the line take at `width`, with `more` at its end.
    int rowsAt(int width, const std::string& more = "") const {
        ReferenceTerminal fresh(width, 4 * kRows, gbk_, ReferenceTerminal::Variant::Xterm,
                                [wide = wide_](std::string_view c) { return standInWidth(c, wide); });
        fresh.feed(prompt_);
        for (const Character& c : line_) fresh.feed(c.shown == "\t" ? std::string(8, ' ') : c.shown);
        fresh.feed(more == "\t" ? std::string(8, ' ') : more);
        return fresh.row() + 1;
    }

    void step() {
        const int what = below(30);
        if (what < 14) {
            const Typed& c = typedCharacters()[static_cast<std::size_t>(below(static_cast<int>(typedCharacters().size())))];
            const std::string& bytes = gbk_ ? c.gbk : c.utf8;
            // A line taller than the window is beyond any line editor's reach (no terminal moves
            // above its top): the lines here stay within it.
            if (bytes.empty() || rowsAt(width_, c.shown.empty() ? bytes : c.shown) >= kRows) return;
            key(c.name, bytes);
            if (c.keepable) insert(bytes, c.shown);
        } else if (what < 17) {
            key("BackSpace", "\x7f");
            if (cursor_ > 0) removeBefore(cursor_ - 1);
        } else if (what == 17) {
            key("^W", "\x17");
            std::size_t from = cursor_;
            while (from > 0 && blank(line_[from - 1])) --from;
            while (from > 0 && !blank(line_[from - 1])) --from;
            removeBefore(from);
        } else if (what == 18) {
            key("^U", "\x15");
            removeBefore(0);
        } else if (what == 19) {
            key("Left", below(2) == 0 ? "\x1b[D" : "\x1bOD");
            if (cursor_ > 0) --cursor_;
        } else if (what == 20) {
            key("Right", below(2) == 0 ? "\x1b[C" : "\x1bOC");
            if (cursor_ < line_.size()) ++cursor_;
        } else if (what == 21) {
            key("Home", below(2) == 0 ? "\x1b[H" : "\x1b[1~");
            cursor_ = 0;
        } else if (what == 22) {
            key("End", below(2) == 0 ? "\x1b[F" : "\x1b[4~");
            cursor_ = line_.size();
        } else if (what == 23) {
            // ESC [ P as st sends it where the keypad is not in application mode.
            key("Delete", below(2) == 0 ? "\x1b[3~" : "\x1b[P");
            if (cursor_ < line_.size()) line_.erase(line_.begin() + static_cast<std::ptrdiff_t>(cursor_));
        } else if (what == 24) {
            key(below(2) == 0 ? "Up (refused)" : "Alt-x (refused)", below(2) == 0 ? "\x1b[A" : "\x1bx");
        } else if (what == 25) {
            if (rowsAt(width_, "^W") >= kRows) return;
            key("^V ^W", "\x16\x17");
            insert("\x17", "^W");
        } else if (what == 26) {
            const int width = 6 + below(35);
            if (rowsAt(width) >= kRows) return;
            log_ << " [resized to " << width << "]";
            width_ = width;
            newScreen(0);
        } else if (what == 27) {
            log_ << " [stopped and continued]";
            newScreen(0);
        } else {
            key("Enter", "\n");
            drawLine();
            std::string expected;
            for (const Character& c : line_) expected += c.bytes;
            if (finished_ != expected + "\n" && failure_.empty()) {
                failure_ = "the line handed over is not the line shown";
            }
            line_.clear();
            cursor_ = 0;
            promptAt();
            draw(editor_->drawAfter(prompt_, width_, true));
            if (failure_.empty()) check();
            return;
        }
        // A key drawn at once, or (one in four) with the next, as a read brings a paste; a screen
        // drawn again has the line on it already.
        if (what != 26 && what != 27) {
            if (below(4) == 0) return;
            drawLine();
        }
        if (failure_.empty()) check();
    }

    // The screen from the prompt's row down shows the prompt and the line, as drawn on a clear
    // screen, and nothing else; the cursor is where the next character goes.
    void check() {
        ReferenceTerminal fresh(width_, 4 * kRows, gbk_, ReferenceTerminal::Variant::Xterm,
                                [wide = wide_](std::string_view c) { return standInWidth(c, wide); });
        // A tab shows as blanks up to the next tab stop, or the end of its row; at a full row's
        // end, eight on the next.
        const auto draw = [&](const Character& c) {
            if (c.shown != "\t") return fresh.feed(c.shown);
            const int stop = (fresh.column() / 8 + 1) * 8;
            fresh.feed(std::string(fresh.wrapPending() ? 8 : std::min(stop, width_) - fresh.column(), ' '));
        };
        fresh.feed(prompt_);
        for (std::size_t i = 0; i < cursor_; ++i) draw(line_[i]);
        const int cursorRow = fresh.nextRow();
        const int cursorColumn = fresh.nextColumn();
        for (std::size_t i = cursor_; i < line_.size(); ++i) draw(line_[i]);
        const int top = promptRow_ - (terminal_->scrolled() - scrolledAtPrompt_);
        for (int r = std::max(top, 0); r < kRows; ++r) {
            const int lineRow = r - top;
            const std::string expected = lineRow < fresh.rows() ? fresh.text(lineRow) : std::string();
            if (terminal_->text(r) != expected) {
                failure_ = "row " + std::to_string(lineRow) + " shows \"" + terminal_->text(r) + "\" where \"" + expected +
                           "\" belongs";
                return;
            }
        }
        if (terminal_->nextRow() - top != cursorRow || terminal_->nextColumn() != cursorColumn) {
            failure_ = "the cursor is in row " + std::to_string(terminal_->nextRow() - top) + ", column " +
                       std::to_string(terminal_->nextColumn()) + ", not in row " + std::to_string(cursorRow) +
                       ", column " + std::to_string(cursorColumn);
        }
    }

    std::mt19937 pick_;
    bool gbk_ = false;
    bool wide_ = false;
    ReferenceTerminal::Variant variant_ = ReferenceTerminal::Variant::Xterm;
    int width_ = 0;
    std::string prompt_;
    std::unique_ptr<Speech> speech_;
    std::unique_ptr<LineEditor> editor_;
    std::unique_ptr<ReferenceTerminal> terminal_;
    int promptRow_ = 0;
    int scrolledAtPrompt_ = 0;
    std::vector<Character> line_;
    std::size_t cursor_ = 0;
    std::string finished_;
    std::ostringstream log_;
    std::string failure_;
};

TEST(LineEditorModel, TheScreenShowsWhatTheLineHoldsAfterEveryKey) {
    const std::vector<unsigned> seeds = seedsToRun("REVERSI_LINE_EDITOR_SEED", kRuns);
    int failed = 0;
    for (const unsigned seed : seeds) {
        const std::string report = EditingRun(seed).play();
        if (!report.empty() && ++failed <= 3) {
            ADD_FAILURE() << "seed " << seed << ": " << report << "\nreplay with REVERSI_LINE_EDITOR_SEED=" << seed;
        }
    }
    EXPECT_EQ(failed, 0) << "runs that failed, of " << seeds.size();
}

}  // namespace
