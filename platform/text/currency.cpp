/*
 * Converts Currency values to and from doubles and text, always working on the scaled 64-bit count
 * of ten-thousandths. TryParse reads an optional sign, the whole digits and up to four decimals
 * into a 128-bit integer, rounds on the fifth decimal, and checks the final sum against the int64
 * range. Parse wraps TryParse and raises ConvertError when it fails. FixedText rounds the
 * magnitude to the requested number of decimals, and Text trims the four-decimal form that
 * FixedText produces.
 */
#include "platform/text/currency.h"

#include <cmath>
#include <limits>

#include "platform/text/error.h"

namespace qm {
namespace {

[[noreturn]] void NotANumber(std::string_view text) {
    throw ConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

// Only called with exponents 0..4 in this file, so the product cannot overflow.
int64_t Pow10(int n) {
    int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

}  // namespace

Currency Currency::FromDouble(double value) {
    // Scaling happens before rounding, so 0.00005 becomes 0.5 and rounds to one ten-thousandth.
    // The 9.2e18 bound keeps the cast below inside the int64 range, and infinite or NaN input is
    // refused first.
    double scaled = std::round(value * kScale);  // halves away from zero
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        throw ConvertError("Currency value out of range");
    return FromScaled(static_cast<int64_t>(scaled));
}

std::optional<Currency> Currency::TryParse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
    __int128 units = 0;
    int digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        units = units * 10 + (text[pos++] - '0');
        // Checked after every digit, so the whole part never grows past what can still be
        // multiplied by 10,000. The 128-bit accumulator holds the one step that goes past the
        // limit.
        if (units > std::numeric_limits<int64_t>::max() / kScale) return std::nullopt;
        ++digits;
    }
    int64_t fraction = 0;
    int fraction_digits = 0;
    bool round_up = false;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (fraction_digits < 4) {
                fraction = fraction * 10 + (text[pos] - '0');
                ++fraction_digits;
            } else if (fraction_digits == 4) {
                round_up = text[pos] >= '5';
                ++fraction_digits;
            }
            ++pos;
            // digits also counts fraction digits, so ".5" parses while "-" and "." do not.
            ++digits;
        }
    }
    // Every character must be consumed, so "12a" and "1.2.3" fail.
    if (digits == 0 || pos != text.size()) return std::nullopt;
    // The largest whole units still take decimals: the sum is checked, not only the units.
    __int128 scaled =
        units * kScale + fraction * Pow10(4 - std::min(fraction_digits, 4)) + (round_up ? 1 : 0);
    // The fraction is widened to four places ("3.5" gives 5 times 1000, so 35000 in total).
    // Negating after rounding makes halves go away from zero: "-0.00005" gives 1, then -1.
    if (negative) scaled = -scaled;
    if (scaled > std::numeric_limits<int64_t>::max() ||
        scaled < std::numeric_limits<int64_t>::min())
        return std::nullopt;
    return FromScaled(static_cast<int64_t>(scaled));
}

Currency Currency::Parse(std::string_view text) {
    if (auto c = TryParse(text)) return *c;
    NotANumber(text);
}

std::string Currency::FixedText(int decimals) const {
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    // Example: scaled 125000 (12.5) with 2 decimals gives unit 100 and magnitude (125000+50)/100 =
    // 1250, which prints as "12" and "50".
    int64_t unit = Pow10(4 - decimals);
    // Negating through uint64 also handles the most negative int64.
    uint64_t magnitude = scaled_ < 0 ? 0 - static_cast<uint64_t>(scaled_) : scaled_;
    magnitude = (magnitude + unit / 2) / unit;  // halves away from zero
    uint64_t denominator = static_cast<uint64_t>(Pow10(decimals));
    // A sign is written only when something non-zero remains, so -0.0004 at 2 decimals prints
    // "0.00".
    std::string out = (scaled_ < 0 && magnitude != 0) ? "-" : "";
    out += std::to_string(magnitude / denominator);
    if (decimals > 0) {
        std::string frac = std::to_string(magnitude % denominator);
        out += '.';
        // to_string drops the fraction's leading zeros; this pads 5 back to "05" when there are 2
        // decimals.
        out.append(decimals - frac.size(), '0');
        out += frac;
    }
    return out;
}

std::string Currency::Text() const {
    std::string s = FixedText(4);
    size_t dot = s.find('.');
    size_t end = s.find_last_not_of('0');
    // When only zeros follow the dot, the dot is dropped too: "100.0000" becomes "100", while
    // "12.5000" becomes "12.5".
    if (end == dot) end = dot - 1;
    s.resize(end + 1);
    return s;
}

}  // namespace qm
