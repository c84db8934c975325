/*
 * Reads and writes texts of name=value lines. VisitLines is the only parser. ReadLines collects
 * every line, while FindLineValue, and LineValue and HasLine built on it, stop at the first name
 * that matches. SetLine edits a list in memory. LinesText is the only writer and refuses entries
 * that would not read back as the same lines.
 */
#include "platform/text/name_value_lines.h"

#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm {
namespace {

// Calls visit(name, value) for each line holding "=" until it answers true.
template <class Visit>
void VisitLines(std::string_view text, Visit&& visit) {
    size_t start = 0;
    while (start < text.size()) {
        // A line ends at LF, and a CR before the LF is removed below: "a=1\r\nb=2" gives ("a","1")
        // and ("b","2"). A final "\n" adds no empty line, because the loop ends when start reaches
        // the size.
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The split is at the first "=", so "k=a=b" gives name "k" and value "a=b". Names are not
        // trimmed, so " k=1" has the name " k".
        size_t eq = line.find('=');
        if (eq != std::string_view::npos && visit(line.substr(0, eq), line.substr(eq + 1))) return;
        start = end + 1;
    }
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

}  // namespace

NameValueList ReadLines(std::string_view text) {
    NameValueList lines;
    VisitLines(text, [&](std::string_view name, std::string_view value) {
        lines.emplace_back(name, value);
        return false;
    });
    return lines;
}

std::optional<std::string> FindLineValue(std::string_view text, std::string_view name) {
    std::optional<std::string> found;
    VisitLines(text, [&](std::string_view line_name, std::string_view value) {
        // Answering true as soon as a value is found stops the walk, so the first matching line
        // wins over later duplicates.
        if (SameText(line_name, name)) found.emplace(value);
        return found.has_value();
    });
    return found;
}

std::string LineValue(std::string_view text, std::string_view name) {
    // An empty value and a missing line look the same here; HasLine or FindLineValue tells them
    // apart.
    return FindLineValue(text, name).value_or(std::string());
}

bool HasLine(std::string_view text, std::string_view name) {
    return FindLineValue(text, name).has_value();
}

void SetLine(NameValueList& lines, std::string name, std::string value) {
    for (NameValue& line : lines) {
        // Matching ignores ASCII case, but the whole pair is replaced, so the spelling passed in
        // wins: "Amount" over "AMOUNT=1" writes "Amount=...".
        if (SameText(line.first, name)) {
            line = {std::move(name), std::move(value)};
            return;
        }
    }
    lines.emplace_back(std::move(name), std::move(value));
}

std::string LinesText(const NameValueList& lines) {
    std::string text;
    for (const auto& [name, value] : lines) {
        // A name with "=" would split elsewhere when read back, and a line break would start
        // another line. A value may hold "=" because reading splits at the first one.
        if (name.find('=') != std::string::npos || HasLineBreak(name))
            throw Error("名称[" + name + "]不能含有等号或换行.");
        if (HasLineBreak(value)) throw Error("[" + name + "]的值不能含有换行.");
        text += name;
        text += '=';
        text += value;
        text += "\r\n";
    }
    return text;
}

}  // namespace qm
