#pragma once
// A compiled regular-expression mask of a mask editor (ECMAScript syntax: \d, \w, {m,n},
// groups, alternatives). An entry passes when the whole text matches.

#include <memory>
#include <string>
#include <string_view>

namespace qm::ui {

class RegexMask {
public:
    // Raises Error "Invalid mask: <mask>" when the expression does not compile.
    explicit RegexMask(const std::string& mask);
    ~RegexMask();
    RegexMask(const RegexMask&) = delete;
    RegexMask& operator=(const RegexMask&) = delete;

    bool Matches(std::string_view text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qm::ui
