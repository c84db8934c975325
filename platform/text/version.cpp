/*
 * Turns a loosely typed version text into four zero-padded numbers, reading each dot-separated
 * part leniently and writing them back through the runtime's Format.
 */
#include "platform/text/version.h"

#include <charconv>
#include <vector>

#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"

namespace qm {
namespace {

// Trims blanks and one leading '+'; anything left that is not wholly a 32-bit integer gives 0, so
// " 7x" and "99999999999" both become 0.
int32_t PartNumber(std::string_view part) {
    part = Trim(part);
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    return (ec == std::errc() && end == part.data() + part.size()) ? value : 0;
}

}  // namespace

std::string NormalizeVersionText(std::string_view text) {
    std::vector<Variant> numbers(4, Variant(int32_t{0}));
    std::vector<std::string> parts = SplitString(text, '.');
    for (size_t i = 0; i < parts.size() && i < numbers.size(); ++i)
        numbers[i] = PartNumber(parts[i]);
    return Format("%.4d.%.4d.%.4d.%.4d", numbers);
}

}  // namespace qm
