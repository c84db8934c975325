#pragma once
// Replacing a file's contents as a whole: the text is written to a new file beside the target
// and renamed over it, so a failed write leaves the old file whole and never a cut one. The new
// file is made exclusively (a link planted beside the target is never followed) and readable by
// its owner only, unless the file it replaces allowed more: settings with secrets and documents
// with patient data must not become readable by others by being rewritten.

#include <string>
#include <string_view>

namespace qm {

// Answers false, leaving the target as it was, when any step fails.
bool ReplaceFileContents(const std::string& path, std::string_view contents);

}  // namespace qm
