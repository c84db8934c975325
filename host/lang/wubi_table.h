#pragma once
// The five-stroke (Wubi 86) code table of single characters, read once from a dictionary file
// of lines "text<TAB>code<TAB>weight[<TAB>stem]" that follow a line "..."; lines starting with
// "#" are comments. Only the first key of each character's code is kept: that is what the
// five-stroke initials of a name are made of.

#include <string>
#include <unordered_map>

namespace qm::host {

class WubiTable {
public:
    // Reads the table at `path`. Raises qm::Error naming the path when the file cannot be
    // read or holds no single-character code, so a host never runs with an empty table.
    explicit WubiTable(const std::string& path);

    // The upper-case first key of the character's full code; 0 when the table has no code
    // for it.
    char Initial(char32_t ch) const;

    size_t size() const { return initials_.size(); }

private:
    std::unordered_map<char32_t, char> initials_;
};

}  // namespace qm::host
