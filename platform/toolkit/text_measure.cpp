#include "platform/toolkit/text_measure.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/strings.h"

namespace qm::ui {
namespace {

int CellHeight(const Font& font) { return std::max(1, (font.size * 96 + 36) / 72); }
int NarrowWidth(const Font& font) { return std::max(1, CellHeight(font) / 2); }

int CharWidth(const Font& font, std::string_view ch) {
    return static_cast<unsigned char>(ch[0]) < 0x80 ? NarrowWidth(font) : CellHeight(font);
}

// One hard line laid out into wrapped lines; returns each wrapped line's width.
void WrapLine(const Font& font, std::string_view line, int max_width, const WrapOptions& opt,
              std::vector<int>& widths) {
    const int blank = NarrowWidth(font);
    int width = 0;     // width of the current output line, without trailing blanks
    int pending = 0;   // blanks after the last word, not yet placed
    bool any = false;  // the current output line holds a word
    size_t pos = 0;
    int column = 0;  // characters from the start of the hard line, for tab stops
    auto flush = [&] {
        widths.push_back(width);
        width = 0;
        pending = 0;
        any = false;
    };
    while (pos < line.size()) {
        size_t end = NextCharEnd(line, pos);
        std::string_view ch = line.substr(pos, end - pos);
        if (ch == " " || ch == "\t") {
            int w = blank;
            if (ch == "\t" && opt.expand_tabs) {
                int stop = (column / 8 + 1) * 8;
                w = (stop - column) * blank;
                column = stop;
            } else {
                ++column;
            }
            pending += w;
            pos = end;
            continue;
        }
        // A word: a run of ASCII non-blanks, or a single wide character.
        size_t word_end = end;
        int word_width = CharWidth(font, ch);
        int word_chars = 1;
        if (static_cast<unsigned char>(ch[0]) < 0x80) {
            while (word_end < line.size()) {
                unsigned char c = static_cast<unsigned char>(line[word_end]);
                if (c >= 0x80 || c == ' ' || c == '\t') break;
                word_width += NarrowWidth(font);
                ++word_end;
                ++word_chars;
            }
        }
        if (opt.word_break && any && width + pending + word_width > max_width) {
            flush();
        }
        width += (any ? pending : 0) + word_width;
        pending = 0;
        any = true;
        column += word_chars;
        pos = word_end;
    }
    widths.push_back(width);
}

}  // namespace

int LineHeight(const Font& font) { return CellHeight(font) + 2; }

int TextWidth(const Font& font, std::string_view text) {
    int width = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = NextCharEnd(text, pos);
        std::string_view ch = text.substr(pos, end - pos);
        if (ch != "\r" && ch != "\n") width += CharWidth(font, ch);
        pos = end;
    }
    return width;
}

TextSize MeasureText(const Font& font, std::string_view text, int max_width, WrapOptions options) {
    if (text.empty()) return {};
    std::vector<int> widths;
    size_t start = 0;
    while (true) {
        size_t brk = text.find_first_of("\r\n", start);
        std::string_view line = text.substr(
            start, brk == std::string_view::npos ? std::string_view::npos : brk - start);
        WrapLine(font, line, max_width, options, widths);
        if (brk == std::string_view::npos) break;
        start = brk + 1;
        if (text[brk] == '\r' && start < text.size() && text[start] == '\n') ++start;
        if (start >= text.size()) break;  // a final line break adds no empty line
    }
    int width = *std::max_element(widths.begin(), widths.end());
    return {width, static_cast<int>(widths.size()) * LineHeight(font)};
}

}  // namespace qm::ui
