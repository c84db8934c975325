#include "host/lang/wubi_table.h"

#include <unicode/utf8.h>

#include <charconv>
#include <fstream>
#include <string_view>

#include "platform/text/error.h"

namespace qm::host {
namespace {

// One code point spanning the whole text, or -1.
char32_t SingleCharacter(std::string_view text) {
    if (text.empty() || text.size() > 4) return static_cast<char32_t>(-1);
    int32_t i = 0;
    UChar32 c = 0;
    U8_NEXT(text.data(), i, static_cast<int32_t>(text.size()), c);
    if (c < 0 || static_cast<size_t>(i) != text.size()) return static_cast<char32_t>(-1);
    return static_cast<char32_t>(c);
}

// Codes are lower-case keys a..y; "z" is the wildcard key and only appears in the symbol
// codes ("zzpp" for radicals, "zzy" for circled digits), never as a root.
bool IsRootCode(std::string_view code) {
    if (code.empty() || code[0] == 'z') return false;
    for (char k : code) {
        if (k < 'a' || k > 'z') return false;
    }
    return true;
}

struct Candidate {
    char initial = 0;
    size_t length = 0;
    long long weight = 0;
};

// The full code starts with the character's first root. The one-key short codes do not: the
// most frequent characters sit on a key of their own choosing (以 on "c", its roots "nywy"),
// so the longest code decides, and among codes of equal length the most frequent one.
bool Better(const Candidate& a, const Candidate& b) {
    if (a.length != b.length) return a.length > b.length;
    return a.weight > b.weight;
}

std::string_view NextField(std::string_view& rest) {
    size_t tab = rest.find('\t');
    std::string_view field = rest.substr(0, tab);
    rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
    return field;
}

}  // namespace

WubiTable::WubiTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("无法打开五笔码表文件: " + path);

    std::unordered_map<char32_t, Candidate> best;
    bool in_entries = false;
    std::string line;
    while (std::getline(in, line)) {
        std::string_view rest(line);
        if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
        if (!in_entries) {
            in_entries = rest == "...";
            continue;
        }
        if (rest.empty() || rest[0] == '#') continue;
        char32_t ch = SingleCharacter(NextField(rest));
        std::string_view code = NextField(rest);
        if (ch == static_cast<char32_t>(-1) || !IsRootCode(code)) continue;
        Candidate c{static_cast<char>(code[0] - 'a' + 'A'), code.size(), 0};
        std::string_view weight = NextField(rest);
        std::from_chars(weight.data(), weight.data() + weight.size(), c.weight);
        auto [it, inserted] = best.try_emplace(ch, c);
        if (!inserted && Better(c, it->second)) it->second = c;
    }
    if (in.bad()) throw Error("读取五笔码表文件失败: " + path);
    if (best.empty()) throw Error("五笔码表文件中没有单字编码: " + path);

    initials_.reserve(best.size());
    for (const auto& [ch, c] : best) initials_.emplace(ch, c.initial);
}

char WubiTable::Initial(char32_t ch) const {
    auto it = initials_.find(ch);
    return it == initials_.end() ? 0 : it->second;
}

}  // namespace qm::host
