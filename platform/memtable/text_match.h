#pragma once
// Text comparison for filters, sorting and locating. Case-insensitive means ASCII letters fold
// to lower case: field values are Chinese (which has no case), codes and pinyin abbreviations
// (ASCII); folding only ASCII keeps a scan over 100,000 rows cheap.

#include <string>
#include <string_view>
#include <vector>

namespace qm {

inline char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Three-way comparison by bytes (<0, 0, >0), optionally folding ASCII case.
int CompareFolded(std::string_view a, std::string_view b, bool case_insensitive);
bool EqualFolded(std::string_view a, std::string_view b, bool case_insensitive);
bool StartsFolded(std::string_view text, std::string_view prefix, bool case_insensitive);

// A `like` pattern: "%" matches any run of characters (also none), "_" exactly one character
// (a whole UTF-8 character, so "_" matches one Chinese character). The pattern must match the
// whole text. Common shapes ("%x%", "x%", "%x", "x") run as plain substring tests.
class LikePattern {
public:
    LikePattern(std::string_view pattern, bool case_insensitive);
    bool Matches(std::string_view text) const;

private:
    enum class Shape { Exact, Prefix, Suffix, Contains, Anything, General };
    bool FindContains(std::string_view text) const;
    bool MatchGeneral(std::string_view text) const;

    Shape shape_;
    bool fold_;            // fold case while comparing (the literal has ASCII letters)
    std::string literal_;  // folded when case-insensitive
    // General shape: the pieces between "%" signs; "_" inside a piece is a one-character gap.
    std::vector<std::string> pieces_;
    bool anchored_start_ = true;
    bool anchored_end_ = true;
};

}  // namespace qm
