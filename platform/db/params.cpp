/*
 * Holds a query's parameters and finds the ":name" marks in statement text. Param stores a
 * declared type, and assigning a value can change that type. The value is converted only when it
 * is bound or when the database returns it. Params is an ordered list searched without regard to
 * case. ParseParamNames scans the text once and caches the result per thread, so repeated
 * statements skip the scan.
 */
#include "platform/db/params.h"

#include <functional>
#include <unordered_map>

#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm {

void Param::SetValue(Variant value) {
    // A null value leaves the earlier type in place, so a parameter typed Integer stays Integer
    // after being set to null.
    if (!value.IsNull()) type_ = ParamTypeOf(value.Type());
    value_ = std::move(value);
}

void Param::SetReturnedValue(const Variant& value) {
    // An untyped parameter keeps the returned value as it came; a typed one converts it, which can
    // raise ConvertError.
    value_ = type_ == ParamType::Unknown ? value : ConvertToParamType(value, type_);
}

// Conversion happens on every bind. Changing DataType after SetValue therefore changes how the
// same stored value is sent.
Variant Param::BoundValue() const { return ConvertToParamType(value_, type_); }

void Params::Assign(const std::vector<std::string>& names) {
    // Replacing the list drops every earlier value, type and direction, even for names that appear
    // again.
    items_.clear();
    items_.reserve(names.size());
    for (const std::string& name : names) items_.emplace_back(name);
}

Param& Params::Add(std::string name) { return items_.emplace_back(std::move(name)); }

Param* Params::Find(std::string_view name) {
    for (Param& p : items_)
        if (SameText(p.Name(), name)) return &p;
    return nullptr;
}

const Param* Params::Find(std::string_view name) const {
    // The const overload reuses the mutable lookup and returns it as a pointer to const.
    return const_cast<Params*>(this)->Find(name);
}

Param& Params::ParamByName(std::string_view name) {
    if (Param* p = Find(name)) return *p;
    throw Error("Parameter '" + std::string(name) + "' not found", "EDatabaseError");
}

namespace {

bool NameStart(unsigned char c) {
    // Bytes at or above 0x80 count as name characters, so UTF-8 letters can appear in parameter
    // names.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
bool NameChar(unsigned char c) { return NameStart(c) || (c >= '0' && c <= '9'); }

// Index just past a quoted part that starts at i with `open` and ends with `close`; a doubled
// closing mark stays inside. An unterminated part runs to the end.
size_t SkipQuoted(std::string_view s, size_t i, char close) {
    for (++i; i < s.size(); ++i) {
        if (s[i] != close) continue;
        // A doubled closing mark is an escaped mark. In 'it''s' the scan skips past both quotes
        // and stops after the final one.
        if (i + 1 < s.size() && s[i + 1] == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return s.size();
}

}  // namespace

namespace {

// The scanner skips string literals, double-quoted and bracketed names, and both comment styles,
// so colons inside them are ignored. For "SELECT ':x', :a, :A -- :b" it returns just "a".
std::vector<std::string> ScanParamNames(std::string_view s) {
    std::vector<std::string> names;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '\'') {
            i = SkipQuoted(s, i, '\'');
        } else if (c == '"') {
            i = SkipQuoted(s, i, '"');
        } else if (c == '[') {
            i = SkipQuoted(s, i, ']');
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            size_t eol = s.find('\n', i);
            i = eol == std::string_view::npos ? s.size() : eol + 1;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? s.size() : end + 2;
        } else if (c == ':') {
            // "::" is skipped as a pair, so neither of its colons starts a name.
            if (i + 1 < s.size() && s[i + 1] == ':') {
                i += 2;
                continue;
            }
            size_t start = ++i;
            // A colon not followed by a name start, as in ": " or ":1", is passed over without
            // adding a name.
            if (i < s.size() && NameStart(static_cast<unsigned char>(s[i]))) {
                while (i < s.size() && NameChar(static_cast<unsigned char>(s[i]))) ++i;
                std::string name(s.substr(start, i - start));
                bool seen = false;
                // Duplicates are compared without regard to case, and the spelling of the first
                // occurrence is the one kept.
                for (const std::string& n : names) seen = seen || SameText(n, name);
                if (!seen) names.push_back(std::move(name));
            }
        } else {
            ++i;
        }
    }
    return names;
}

}  // namespace

std::vector<std::string> ParseParamNames(std::string_view s) {
    // The same statements run over and over (a window's scripts, the host's lookups): their
    // names are scanned once per thread. The cache starts afresh when full.
    constexpr size_t kCachedTexts = 256;
    struct TextHash {
        using is_transparent = void;
        // The transparent hash and equal_to<> let find take the string_view directly, so looking
        // up a cached text builds no std::string.
        size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>()(text);
        }
    };
    thread_local std::unordered_map<std::string, std::vector<std::string>, TextHash,
                                    std::equal_to<>>
        scanned;
    if (auto found = scanned.find(s); found != scanned.end()) return found->second;
    std::vector<std::string> names = ScanParamNames(s);
    // The cache is cleared before an insert that would exceed 256 entries, so its memory stays
    // bounded. The price is that every text gets rescanned once after a clear.
    if (scanned.size() >= kCachedTexts) scanned.clear();
    scanned.emplace(std::string(s), names);
    return names;
}

}  // namespace qm
