#pragma once
// The module's own version text: "0000.0000.0000.0000" until the library is loaded, then the
// file version the library was built with, four numbers of at least four digits each.

#include <string>
#include <string_view>

namespace qm {

// The version text, quoted as an SQL string literal when asked.
std::string ModuleVersionText(bool quoted = false);
// Replaces the version text with the normalised form of a raw file-version string (trimmed;
// "2.8" gives "0002.0008.0000.0000").
void SetModuleVersionText(std::string_view file_version);
// Reads the file version built into the library.
void LoadModuleVersion();

}  // namespace qm
