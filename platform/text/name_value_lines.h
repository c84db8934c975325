#pragma once
// Texts of "name=value" lines, as card readers, the POS terminal, the report-query component
// and the printer exchange them with modules. Written lines end with CR LF; when reading, a
// lone LF also ends a line and a line without "=" carries nothing.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

using NameValue = std::pair<std::string, std::string>;
using NameValueList = std::vector<NameValue>;

// The lines in order, each split at its first "=".
NameValueList ReadLines(std::string_view text);
// The value of the first line whose name equals `name` in any ASCII case; none without one.
std::optional<std::string> FindLineValue(std::string_view text, std::string_view name);
// As FindLineValue, empty when there is no such line.
std::string LineValue(std::string_view text, std::string_view name);
bool HasLine(std::string_view text, std::string_view name);

// Gives the first line named `name` (any case) this name and value, or appends one.
void SetLine(NameValueList& lines, std::string name, std::string value);
// The lines as one text, each followed by CR LF. Raises Error for a name holding "=" or a line
// break and for a value holding a line break: read back, the text would carry other lines than
// the ones written.
std::string LinesText(const NameValueList& lines);

}  // namespace qm
