/*
 * Turns doubles and Currency values into DecimalDigits, a string of significant digits plus a
 * decimal exponent, and renders them in fixed, exponent and general forms. Each renderer first
 * rounds the digit string with RoundTo, so rounding is decimal and halves go away from zero. It
 * then reads positions through DigitAt, which pads with zeros on both sides. GeneralText chooses
 * between the exponent form and FixedText.
 */
#include "platform/text/decimal_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qm {
namespace {

void StripTrailingZeros(DecimalDigits& number) {
    while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
    // A number left with no digits becomes the canonical zero: empty digits, exponent 0, no sign.
    if (number.digits.empty()) number = DecimalDigits{};
}

// Keeps `keep` significant digits (none or fewer when keep <= 0), rounding half away from zero.
void RoundTo(DecimalDigits& number, int keep) {
    if (keep >= static_cast<int>(number.digits.size())) return;
    // keep < 0 means the number lies below half of the last wanted place, for example 0.001 at 0
    // decimals. keep 0 still lets a leading 5 round up to 1.
    if (keep < 0) {
        number = DecimalDigits{};
        return;
    }
    // Example: "12345" with exponent 2 (12.345) kept to 4 digits: the fifth digit 5 rounds up,
    // giving "1235", that is 12.35.
    bool up = number.digits[static_cast<size_t>(keep)] >= '5';
    number.digits.resize(static_cast<size_t>(keep));
    if (up) {
        while (!number.digits.empty() && number.digits.back() == '9') number.digits.pop_back();
        // A carry through all nines adds a digit: "995" (9.95) kept to 2 digits becomes "1" with
        // exponent 2, that is 10.
        if (number.digits.empty()) {
            number.digits = "1";
            number.exponent += 1;
        } else {
            number.digits.back() += 1;
        }
    }
    StripTrailingZeros(number);
}

char DigitAt(const DecimalDigits& number, int index) {
    return index >= 0 && index < static_cast<int>(number.digits.size())
               ? number.digits[static_cast<size_t>(index)]
               : '0';
}

std::string ExponentPart(int exponent, bool always_sign, int min_digits) {
    std::string out = "E";
    if (exponent < 0)
        out += '-';
    else if (always_sign)
        out += '+';
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < min_digits)
        out.append(static_cast<size_t>(min_digits) - digits.size(), '0');
    return out + digits;
}

std::string Sign(const DecimalDigits& number) {
    return number.negative && !number.digits.empty() ? "-" : "";
}

}  // namespace

DecimalDigits DigitsOf(double value) {
    DecimalDigits number;
    if (value == 0) return number;
    char buf[48];
    // %.14e yields 15 significant digits; for 1234.5 it gives "1.23450000000000e+03".
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));  // "d.dddddddddddddde+XX"
    number.negative = value < 0;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p != '.') number.digits += *p;
    // Plus one because the form is 0.d: "e+03" becomes exponent 4, and stripping the zeros leaves
    // "12345".
    number.exponent = std::atoi(p + 1) + 1;
    StripTrailingZeros(number);
    return number;
}

DecimalDigits DigitsOf(Currency value) {
    DecimalDigits number;
    int64_t scaled = value.Scaled();
    if (scaled == 0) return number;
    number.negative = scaled < 0;
    uint64_t magnitude =
        number.negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
    number.digits = std::to_string(magnitude);
    // Example: 12.5 is scaled 125000, six digits, so the exponent is 2.
    number.exponent = static_cast<int>(number.digits.size()) - 4;  // four decimal places
    StripTrailingZeros(number);
    return number;
}

std::string FixedText(DecimalDigits number, int decimals) {
    // Keeping exponent + decimals significant digits rounds at the last wanted decimal place.
    RoundTo(number, number.exponent + decimals);
    std::string out = Sign(number);
    // With exponent at or below 0 the integer part is "0", and the first decimals come out as
    // zeros from DigitAt's negative indexes.
    if (number.exponent <= 0) out += '0';
    for (int i = 0; i < number.exponent; ++i) out += DigitAt(number, i);
    if (decimals > 0) {
        out += '.';
        for (int i = 0; i < decimals; ++i) out += DigitAt(number, number.exponent + i);
    }
    return out;
}

std::string ExponentText(DecimalDigits number, int precision, int exponent_digits) {
    RoundTo(number, precision);
    std::string out = Sign(number);
    out += DigitAt(number, 0);
    if (precision > 1) {
        out += '.';
        for (int i = 1; i < precision; ++i) out += DigitAt(number, i);
    }
    int exponent = number.digits.empty() ? 0 : number.exponent - 1;
    return out + ExponentPart(exponent, true, exponent_digits);
}

std::string GeneralText(DecimalDigits number, int precision, int exponent_digits) {
    RoundTo(number, precision);
    if (number.digits.empty()) return "0";
    int length = static_cast<int>(number.digits.size());
    // 0.0001 is "1" with exponent -3 and stays fixed. 0.00001 has exponent -4 and prints "1E-005";
    // positive exponents get no "+" here.
    if (number.exponent > precision || number.exponent < -3) {
        std::string out = Sign(number);
        out += number.digits[0];
        if (length > 1) out += "." + number.digits.substr(1);
        return out + ExponentPart(number.exponent - 1, false, exponent_digits);
    }
    // decimals exactly covers the remaining digits, so FixedText's rounding changes nothing:
    // "12345" with exponent 2 prints "12.345".
    int decimals = length > number.exponent ? length - number.exponent : 0;
    return FixedText(number, decimals);
}

}  // namespace qm
