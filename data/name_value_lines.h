#pragma once
// Texts of "name=value" lines separated by CR LF, as card devices, the POS terminal and the
// report-query component exchange them with the module.

#include <string>
#include <string_view>

namespace qm {

// The value of the first line whose name (the part before its first "=") equals `name` in
// any ASCII case; empty when there is no such line. A lone LF also ends a line.
std::string LineValue(std::string_view text, std::string_view name);

// Whether some line carries that name.
bool HasLine(std::string_view text, std::string_view name);

}  // namespace qm
