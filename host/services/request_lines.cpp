/*
 * Reads "name=value" texts and writes them back. RequestLines splits the text. RequestValue,
 * RequestHas, RequestMoney and RequestInteger each reparse the whole text and take the first line
 * whose name matches in any ASCII case. ReplyText joins pairs back into a text.
 */
#include "host/services/request_lines.h"

#include <climits>

#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"

namespace qm::host {

std::vector<std::pair<std::string, std::string>> RequestLines(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> lines;
    size_t start = 0;
    // A text that ends in a line break yields no empty last line, because start then equals the
    // size.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Dropping a trailing CR lets both CR LF and bare LF breaks work.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The split is at the first '=' only: "Memo=a=b" gives ("Memo", "a=b"), and "=x" gives an
        // empty name.
        size_t eq = line.find('=');
        if (eq != std::string_view::npos)
            lines.emplace_back(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
        start = end + 1;
    }
    return lines;
}

std::string RequestValue(std::string_view text, std::string_view name) {
    for (auto& [key, value] : RequestLines(text))
        if (SameText(key, name)) return value;
    return {};
}

bool RequestHas(std::string_view text, std::string_view name) {
    for (auto& line : RequestLines(text))
        if (SameText(line.first, name)) return true;
    return false;
}

Currency RequestMoney(std::string_view text, std::string_view name) {
    std::string value = RequestValue(text, name);
    // The value is trimmed before parsing, but the error quotes it as found.
    std::optional<Currency> money = Currency::TryParse(Trim(value));
    if (!money) throw Error(std::string(name) + "=" + value + " 不是有效金额.");
    return *money;
}

int32_t RequestInteger(std::string_view text, std::string_view name) {
    std::string value(Trim(RequestValue(text, name)));
    // An absent line and a blank value both give 0.
    if (value.empty()) return 0;
    int64_t n = 0;
    // Parsing into 64 bits lets the range check catch "3000000000" instead of letting it wrap.
    if (!TryParseInteger(value, n) || n < INT32_MIN || n > INT32_MAX)
        throw Error(std::string(name) + "=" + value + " 不是有效整数.");
    return static_cast<int32_t>(n);
}

std::string ReplyText(const std::vector<std::pair<std::string, std::string>>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        // There is no separator before the first pair: {{"A","1"},{"B","2"}} becomes "A=1\r\nB=2".
        if (i > 0) text += "\r\n";
        text += lines[i].first + "=" + lines[i].second;
    }
    return text;
}

}  // namespace qm::host
