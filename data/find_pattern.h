#pragma once
// The pattern of the find dialog: "%" stands for any run of characters (also none), "?" for
// exactly one character (a whole UTF-8 character); everything else stands for itself. The
// pattern must match the whole text.

#include <string_view>

namespace qm {

bool FindPatternMatches(std::string_view pattern, std::string_view text);

}  // namespace qm
