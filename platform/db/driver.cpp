/*
 * Parses connection texts and keeps the process-wide driver table. ConnectionText splits a text
 * into ordered key/value pairs. Get searches those pairs, and Quote writes a value back safely.
 * FindDriver looks names up under a mutex and creates the embedded driver the first time it is
 * asked for.
 */
#include "platform/db/driver.h"

#include <map>
#include <mutex>

#include "platform/text/strings.h"

namespace qm {

// Takes one part per turn from i: the key runs up to '=', and the value runs up to the next ';' or
// a closing quote. Example: 'Driver=Embedded; Database="a;b"' yields (Driver, Embedded) and
// (Database, a;b).
ConnectionText::ConnectionText(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t eq = text.find('=', i);
        const size_t semi = text.find(';', i);
        // A ';' before the next '=' means this part has no '='. With no ';' left, the rest of the
        // text is dropped.
        if (eq == std::string_view::npos || (semi != std::string_view::npos && semi < eq)) {
            if (semi == std::string_view::npos) break;
            i = semi + 1;  // a part without "=" names nothing
            continue;
        }
        std::string key(Trim(text.substr(i, eq - i)));
        size_t j = eq + 1;
        while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
        std::string value;
        // In a quoted value a doubled quote stands for one quote. An unclosed quote takes the rest
        // of the text.
        if (j < text.size() && text[j] == '"') {
            for (++j; j < text.size(); ++j) {
                if (text[j] != '"') {
                    value += text[j];
                } else if (j + 1 < text.size() && text[j + 1] == '"') {
                    value += '"';
                    ++j;
                } else {
                    ++j;
                    break;
                }
            }
            // Text between the closing quote and the next ';' is skipped.
            const size_t end = text.find(';', j);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else {
            const size_t end = text.find(';', j);
            value = std::string(Trim(
                text.substr(j, end == std::string_view::npos ? std::string_view::npos : end - j)));
            i = end == std::string_view::npos ? text.size() : end + 1;
        }
        items_.emplace_back(std::move(key), std::move(value));
    }
}

// Example: 'a;b' becomes "a;b" and 'x"y' becomes "x""y", and the constructor reads both back
// unchanged. A value with a leading or trailing blank is quoted so its blanks survive.
std::string ConnectionText::Quote(std::string_view value) {
    const bool plain =
        value.find_first_of(";\"") == std::string_view::npos && Trim(value).size() == value.size();
    if (plain) return std::string(value);
    std::string out = "\"";
    for (char c : value) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Keys are tried in the order given, not the order in the text. A key repeated in the text answers
// its first value.
std::string ConnectionText::Get(std::initializer_list<std::string_view> keys) const {
    for (std::string_view key : keys)
        for (const auto& [k, v] : items_)
            if (SameText(k, key)) return v;
    return {};
}

std::shared_ptr<Driver> MakeEmbeddedDriver();  // embedded/embedded_driver.cpp

namespace {

struct DriverTable {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Driver>> drivers;  // by upper-case name
};

DriverTable& Drivers() {
    static DriverTable table;
    return table;
}

}  // namespace

// The name is upper-cased, so a later registration under the same name in any case replaces the
// earlier one.
void RegisterDriver(const std::string& name, std::shared_ptr<Driver> driver) {
    DriverTable& t = Drivers();
    std::lock_guard lock(t.mutex);
    t.drivers[AsciiUpper(name)] = std::move(driver);
}

std::shared_ptr<Driver> FindDriver(std::string_view name) {
    DriverTable& t = Drivers();
    std::lock_guard lock(t.mutex);
    // An empty name (no Driver or Provider in the text) means the embedded driver.
    std::string key = name.empty() ? "EMBEDDED" : AsciiUpper(name);
    auto it = t.drivers.find(key);
    if (it != t.drivers.end()) return it->second;
    // The driver is created on first lookup and stored, so later lookups share it. A driver
    // registered as Embedded beforehand is returned instead.
    if (key == "EMBEDDED") return t.drivers[key] = MakeEmbeddedDriver();
    return nullptr;
}

}  // namespace qm
