#include "tests/e2e/random_text.h"

namespace qm::testing {
namespace {

// Pieces a text is made of; the interesting ones for a form are the ones its checks must refuse
// or keep as they stand.
const std::vector<std::string> kPieces = {
    "",
    "a",
    "张三",
    "病人信息",
    "熊文航",
    "0",
    "-1",
    "42",
    "200",
    "2147483648",
    "-9223372036854775809",
    "99999999999999999999",
    "1e308",
    "3.14159",
    "NaN",
    "2024-02-29",
    "2024-13-45",
    "1899-12-30",
    "0000-00-00",
    "12:61:61",
    "330302195007240698",
    "33030219500724069X",
    "13815865542",
    "'",
    "\"",
    "''",
    "\\",
    "\\\"",
    "' OR '1'='1",
    "\"; DROP TABLE VAA1; --",
    "VAA01=1",
    "VAA01=",
    "=",
    "%s%d%n%x%100000d",
    "%0:s%1:s",
    "{today}",
    "<Item ID=\"1\"/>",
    "]]>&amp;&#0;",
    "\t",
    "\r\n",
    "\n",
    "\b",
    std::string(1, '\0'),
    "\x01\x02\x1b[31m",
    "\x7f",
    " ",
    "\xe3\x80\x80",                      // ideographic space
    "\xf0\xa0\x80\x80",                  // a CJK ideograph beyond the basic plane
    "\xf0\x9f\x98\x80",                  // an emoji
    "e\xcc\x81",                         // a combining accent
    "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d",  // right to left
    "\xef\xbb\xbf",                      // byte order mark
    "\xef\xbf\xbd",                      // replacement character
    "\xe2\x80\xae",                      // right-to-left override
};

}  // namespace

size_t Randomness::Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(engine_() % n); }

bool Randomness::Chance(int percent) { return static_cast<int>(Below(100)) < percent; }

int64_t Randomness::Between(int64_t low, int64_t high) {
    return low + static_cast<int64_t>(Below(static_cast<size_t>(high - low) + 1));
}

size_t Randomness::Weighted(const std::vector<size_t>& weights) {
    size_t total = 0;
    for (size_t w : weights) total += w;
    size_t roll = Below(total);
    for (size_t i = 0; i < weights.size(); ++i) {
        if (roll < weights[i]) return i;
        roll -= weights[i];
    }
    return 0;
}

std::string Randomness::Text() {
    std::string text;
    const size_t pieces = 1 + Below(4);
    for (size_t i = 0; i < pieces; ++i) text += Pick(kPieces);
    if (Chance(4)) {
        // A long run: a field's limits and every layer copying the text meet it.
        std::string unit = Pick(kPieces);
        if (unit.empty()) unit = "长";
        const size_t times = static_cast<size_t>(Between(500, 8000)) / unit.size() + 1;
        for (size_t i = 0; i < times; ++i) text += unit;
    }
    return text;
}

}  // namespace qm::testing
