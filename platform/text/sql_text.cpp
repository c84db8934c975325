/*
 * Builds an SQL string literal by wrapping the text in single quotes and doubling each quote
 * inside it.
 */
#include "platform/text/sql_text.h"

namespace qm {

std::string QuotedStr(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('\'');
    for (char c : text) {
        if (c == '\'') out.push_back('\'');
        out.push_back(c);
    }
    out.push_back('\'');
    return out;
}

}  // namespace qm
