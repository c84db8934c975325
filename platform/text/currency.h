#pragma once
// Money: fixed point with four decimal places, held as a 64-bit integer scaled by 10,000.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

class Currency {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency FromScaled(int64_t scaled) {
        Currency c;
        c.scaled_ = scaled;
        return c;
    }
    static constexpr Currency FromInt(int64_t units) { return FromScaled(units * kScale); }
    // Rounds to the nearest 1/10,000, halves away from zero.
    static Currency FromDouble(double value);
    // Parses "12", "-3.5", "1234.5678"; more than four decimals round. Raises ConvertError.
    static Currency Parse(std::string_view text);
    static std::optional<Currency> TryParse(std::string_view text);

    constexpr int64_t Scaled() const { return scaled_; }
    double ToDouble() const { return static_cast<double>(scaled_) / kScale; }
    // The runtime's text form: no thousands separator, trailing zeros dropped ("12.5", "100").
    std::string Text() const;
    // Fixed number of decimals, rounded halves away from zero ("12.50" for 2).
    std::string FixedText(int decimals) const;

    constexpr Currency operator-() const { return FromScaled(-scaled_); }
    constexpr Currency operator+(Currency o) const { return FromScaled(scaled_ + o.scaled_); }
    constexpr Currency operator-(Currency o) const { return FromScaled(scaled_ - o.scaled_); }
    Currency& operator+=(Currency o) {
        scaled_ += o.scaled_;
        return *this;
    }
    Currency& operator-=(Currency o) {
        scaled_ -= o.scaled_;
        return *this;
    }
    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    int64_t scaled_ = 0;
};

}  // namespace qm
