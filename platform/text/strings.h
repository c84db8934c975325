#pragma once
// UTF-8 text helpers. Lengths and positions "in characters" count code points; a malformed
// byte counts as one character of its own so that no input can make a helper read past the end.
// Case rules: names of fields, keywords and script words are ASCII and compare with the ASCII
// functions; text typed by people (names, addresses) uses the Unicode ones, which leave Han
// characters unchanged and fold Latin letters of every width.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Byte offset just past the character that starts at byte `pos` (pos < text.size()).
size_t NextCharEnd(std::string_view text, size_t pos);

// Number of characters in text.
size_t CharCount(std::string_view text);

// Byte offset of the character with index `chars` (0-based); text.size() when past the end.
size_t CharOffset(std::string_view text, size_t chars);

// Up to `count` characters starting at character `start` (0-based); empty past the end.
std::string_view SubChars(std::string_view text, size_t start,
                          size_t count = std::string_view::npos);
// The first / last `count` characters (the whole text when it is shorter).
std::string_view LeftChars(std::string_view text, size_t count);
std::string_view RightChars(std::string_view text, size_t count);

// Removes blanks and control characters (bytes up to 0x20) at the ends, as the runtime's Trim
// does; the full-width blank of Chinese input stays, it is a character people type on purpose.
std::string_view Trim(std::string_view text);
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);

// ASCII letters only; every other byte is kept as it is.
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);
// ASCII case-insensitive equality and three-way comparison (<0, 0, >0) by bytes.
bool SameText(std::string_view a, std::string_view b);

// Hash and equality of names compared as SameText compares them, for maps looked up by a name
// in any case (fields, components).
struct SameTextHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const;
};
struct SameTextEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return SameText(a, b); }
};
int CompareText(std::string_view a, std::string_view b);
bool StartsText(std::string_view text, std::string_view prefix);

// Unicode case mapping (root locale): "ａｂｃ" -> "ＡＢＣ", Han characters unchanged.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
// Case folding for case-insensitive comparison of user text: equal folds mean "same text
// ignoring case".
std::string FoldCase(std::string_view text);

bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
bool Contains(std::string_view text, std::string_view part);
// Every occurrence of `from` (not empty) replaced by `to`, scanning left to right.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Cuts text at every delimiter character: an empty text gives no items; every piece, possibly
// empty, is an item, so "a;b;" gives "a", "b" and "". Multi-byte characters are stepped over
// as units, so a delimiter never cuts inside one.
std::vector<std::string> SplitString(std::string_view text, char delimiter);

}  // namespace qm
