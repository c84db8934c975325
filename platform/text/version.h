#pragma once
// Version texts as the module reports them: four dot-separated numbers of at least four digits.

#include <string>
#include <string_view>

namespace qm {

// "1.2" -> "0001.0002.0000.0000": the text is split at "."; the first four parts are read as
// integers (a part that is not a number gives 0, a missing part 0) and written again with
// "%.4d.%.4d.%.4d.%.4d". Parts after the fourth are ignored.
std::string NormalizeVersionText(std::string_view text);

}  // namespace qm
