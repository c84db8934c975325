#pragma once
// Deterministic text metrics, so that layouts computed from text sizes are the same on every
// machine and testable: at a font of S points the glyph cell is round(S * 96 / 72) pixels high;
// a character of the ASCII range is half that wide, every other character (Han characters,
// full-width forms) the full cell; a line is the cell plus 2 pixels.

#include <string_view>

#include "platform/toolkit/font.h"

namespace qm::ui {

struct TextSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const TextSize&, const TextSize&) = default;
};

int LineHeight(const Font& font);
// Width of one line of text (line breaks count as nothing; a tab as one blank).
int TextWidth(const Font& font, std::string_view text);

struct WrapOptions {
    bool expand_tabs = false;  // a tab advances to the next multiple of eight blanks
    bool word_break = true;    // break lines at blanks and between Han characters
};

// Measures text laid out within max_width: hard line breaks (CR LF, LF or CR) always start a
// new line (a final one adds no line); with word_break a line also breaks before a word that
// would pass max_width (a word longer than the whole width stays on its own line and widens
// the result). Width is that of the widest line, height the lines times the line height; empty
// text measures 0 by 0.
TextSize MeasureText(const Font& font, std::string_view text, int max_width,
                     WrapOptions options = {});

}  // namespace qm::ui
