#pragma once
// Text forms of floats and money built from their decimal digits, rounded as the runtime's
// float texts round (halves away from zero). Format's e, f, g, n and m directives use them.

#include <string>

#include "platform/text/currency.h"

namespace qm {

// A finite number as 0.<digits> x 10^exponent; digits has no leading or trailing zeros and is
// empty for zero.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// A double keeps 15 significant digits (what a double reliably holds); currency is exact.
// The double must be finite.
DecimalDigits DigitsOf(double value);
DecimalDigits DigitsOf(Currency value);

// "-1234.50" for decimals 2; never "-0.00": a value that rounds to zero has no sign.
std::string FixedText(DecimalDigits number, int decimals);
// "1.23450000000000E+003": `precision` significant digits, the exponent signed and at least
// `exponent_digits` long.
std::string ExponentText(DecimalDigits number, int precision, int exponent_digits);
// The shorter form: fixed when the number has at most `precision` integer digits and is not
// below 0.0001, otherwise scientific ("1E-005"); trailing zeros dropped.
std::string GeneralText(DecimalDigits number, int precision, int exponent_digits);

}  // namespace qm
