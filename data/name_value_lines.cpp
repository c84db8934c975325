/*
 * Looks up "name=value" lines. LineValue and HasLine share one scan that splits the text on LF and
 * drops a trailing CR from each line.
 */
#include "data/name_value_lines.h"

#include <optional>

#include "platform/text/strings.h"

namespace qm {
namespace {

std::optional<std::string_view> FindLine(std::string_view text, std::string_view name) {
    size_t start = 0;
    // The <= lets an empty text, or a text ending in LF, still give one last empty line. That line
    // has no "=" and never matches.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t eq = line.find('=');
        // Only the first "=" splits the line, so "key=a=b" gives "a=b". A line without "=" is
        // skipped.
        if (eq != std::string_view::npos && SameText(line.substr(0, eq), name))
            return line.substr(eq + 1);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

std::string LineValue(std::string_view text, std::string_view name) {
    std::optional<std::string_view> value = FindLine(text, name);
    return value ? std::string(*value) : std::string();
}

bool HasLine(std::string_view text, std::string_view name) {
    return FindLine(text, name).has_value();
}

}  // namespace qm
