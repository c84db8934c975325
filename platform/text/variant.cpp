/*
 * Converts Variant values to each scalar type, compares two Variants of possibly different types,
 * and defines the number texts those conversions read and write. Each As method switches on the
 * stored type. Null gives the target's default value, byte arrays are refused except as text or
 * bytes, texts are parsed, and floats round halves to even when they become integers. Compare
 * chooses a common type from the pair before comparing. FloatText is the float form AsText writes;
 * ParseInteger and ParseFloat are the text forms AsInt64 and AsFloat read.
 */
#include "platform/text/variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/text/error.h"

namespace qm {
namespace {

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Marked noreturn, so the Bytes cases that call it need no return after them.
[[noreturn]] void CannotConvert(VarType from, const char* to) {
    throw ConvertError(std::string("Could not convert variant of type (") + VarTypeName(from) +
                       ") into type (" + to + ")");
}

int64_t RoundToInt64(double v) {
    // The runtime rounds halves to even when a float becomes an integer.
    double r = std::nearbyint(v);
    // The bound is 2^63. -2^63 itself fits int64_t, so only values below it are rejected; NaN and
    // infinities fail isfinite.
    if (!std::isfinite(r) || r >= 9.2233720368547758e18 || r < -9.2233720368547758e18)
        throw ConvertError("Integer overflow");
    return static_cast<int64_t>(r);
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

int CompareText(const std::string& a, const std::string& b, bool case_insensitive) {
    if (!case_insensitive) {
        int c = a.compare(b);
        // c > 0 converts to 1, so the result is always -1, 0 or 1.
        return c < 0 ? -1 : c > 0;
    }
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(AsciiLower(a[i]));
        unsigned char y = static_cast<unsigned char>(AsciiLower(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <class T>
int Three(T a, T b) {
    // Uses only "<", so it also orders bools (false < true) and byte vectors lexicographically.
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

const char* VarTypeName(VarType type) {
    switch (type) {
        case VarType::Null:
            return "Null";
        case VarType::Integer:
            return "Integer";
        case VarType::Int64:
            return "Int64";
        case VarType::Float:
            return "Double";
        case VarType::Currency:
            return "Currency";
        case VarType::Boolean:
            return "Boolean";
        case VarType::Text:
            return "String";
        case VarType::DateTime:
            return "Date";
        case VarType::Bytes:
            return "Array Byte";
    }
    return "Unknown";
}

bool Variant::IsNumeric() const {
    VarType t = Type();
    return t == VarType::Integer || t == VarType::Int64 || t == VarType::Float ||
           t == VarType::Currency;
}

int64_t Variant::AsInt64() const {
    switch (Type()) {
        case VarType::Null:
            return 0;
        case VarType::Integer:
            return Get<int32_t>();
        case VarType::Int64:
            return Get<int64_t>();
        case VarType::Float:
            return RoundToInt64(Get<double>());
        case VarType::Currency:
            // Goes through double, so a currency value rounds halves to even like a float does.
            return RoundToInt64(Get<Currency>().ToDouble());
        case VarType::Boolean:
            return Get<bool>() ? 1 : 0;
        case VarType::Text:
            // Text must be a whole integer: "1.5" raises rather than rounding.
            return ParseInteger(Get<std::string>());
        case VarType::DateTime:
            // Truncates toward zero: day 45000.75 gives 45000, and -1.5 gives -1.
            return static_cast<int64_t>(std::trunc(Get<DateTime>().Value()));
        case VarType::Bytes:
            CannotConvert(Type(), "Int64");
    }
    return 0;
}

int32_t Variant::AsInteger() const {
    int64_t v = AsInt64();
    // The range is checked after the 64-bit conversion, so "3000000000" raises here.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw ConvertError("'" + std::to_string(v) + "' is not a valid integer value");
    return static_cast<int32_t>(v);
}

double Variant::AsFloat() const {
    switch (Type()) {
        case VarType::Null:
            return 0.0;
        case VarType::Integer:
            return Get<int32_t>();
        case VarType::Int64:
            return static_cast<double>(Get<int64_t>());
        case VarType::Float:
            return Get<double>();
        case VarType::Currency:
            return Get<Currency>().ToDouble();
        case VarType::Boolean:
            return Get<bool>() ? 1.0 : 0.0;
        case VarType::Text:
            return ParseFloat(Get<std::string>());
        case VarType::DateTime:
            return Get<DateTime>().Value();
        case VarType::Bytes:
            CannotConvert(Type(), "Double");
    }
    return 0.0;
}

Currency Variant::AsCurrency() const {
    switch (Type()) {
        case VarType::Null:
            return Currency();
        case VarType::Integer:
            return Currency::FromInt(Get<int32_t>());
        case VarType::Int64:
            return Currency::FromInt(Get<int64_t>());
        case VarType::Currency:
            return Get<Currency>();
        case VarType::Text:
            return Currency::Parse(Get<std::string>());
        case VarType::Bytes:
            CannotConvert(Type(), "Currency");
        default:
            // Float, Boolean and DateTime go through AsFloat: True becomes 1, and a date-time
            // becomes its day number.
            return Currency::FromDouble(AsFloat());
    }
}

bool Variant::AsBoolean() const {
    switch (Type()) {
        case VarType::Null:
            return false;
        case VarType::Boolean:
            return Get<bool>();
        case VarType::Text: {
            // "true" and "false" match in any ASCII case after trimming; any other text must be a
            // number, and a nonzero number is true. "0.0" gives false, " 2 " gives true, "yes"
            // raises.
            std::string_view s = TrimBlanks(Get<std::string>());
            std::string lower;
            for (char c : s) lower += AsciiLower(c);
            if (lower == "true") return true;
            if (lower == "false") return false;
            double d = 0;
            if (TryParseFloat(s, d)) return d != 0;
            throw ConvertError("'" + Get<std::string>() + "' is not a valid boolean value");
        }
        case VarType::Bytes:
            CannotConvert(Type(), "Boolean");
        default:
            // Integer, Int64, Float, Currency and DateTime are true when nonzero.
            return AsFloat() != 0.0;
    }
}

std::string Variant::AsText() const {
    switch (Type()) {
        case VarType::Null:
            return {};
        case VarType::Integer:
            return std::to_string(Get<int32_t>());
        case VarType::Int64:
            return std::to_string(Get<int64_t>());
        case VarType::Float:
            return FloatText(Get<double>());
        case VarType::Currency:
            return Get<Currency>().Text();
        case VarType::Boolean:
            return Get<bool>() ? "True" : "False";
        case VarType::Text:
            return Get<std::string>();
        case VarType::DateTime:
            return Get<DateTime>().Text();
        case VarType::Bytes: {
            const ByteString& b = Get<ByteString>();
            // The bytes are copied as they are, with no decoding.
            return std::string(b.begin(), b.end());
        }
    }
    return {};
}

DateTime Variant::AsDateTime() const {
    switch (Type()) {
        case VarType::Null:
            return DateTime();
        case VarType::DateTime:
            return Get<DateTime>();
        case VarType::Text:
            return DateTime::Parse(Get<std::string>());
        case VarType::Boolean:
        case VarType::Bytes:
            CannotConvert(Type(), "Date");
        default:
            // Integers, floats and currency are taken as day numbers.
            return DateTime(AsFloat());
    }
}

ByteString Variant::AsBytes() const {
    if (Type() == VarType::Bytes) return Get<ByteString>();
    // Any other type becomes the bytes of its text: Integer 12 gives the bytes '1' and '2'.
    std::string s = AsText();
    return ByteString(s.begin(), s.end());
}

int Variant::Compare(const Variant& a, const Variant& b, bool case_insensitive) {
    VarType ta = a.Type(), tb = b.Type();
    // Two nulls are equal, and a null sorts before any other value: Null against 5 gives
    // Three(false, true) = -1.
    if (ta == VarType::Null || tb == VarType::Null)
        return Three(ta != VarType::Null, tb != VarType::Null);
    if (ta == VarType::Text && tb == VarType::Text)
        return CompareText(a.Get<std::string>(), b.Get<std::string>(), case_insensitive);
    // Byte arrays are compared lexicographically, the other side first turned into the bytes of
    // its text.
    if (ta == VarType::Bytes || tb == VarType::Bytes) return Three(a.AsBytes(), b.AsBytes());
    if (ta == VarType::Boolean && tb == VarType::Boolean)
        return Three(a.Get<bool>(), b.Get<bool>());
    auto is_int = [](VarType t) {
        return t == VarType::Integer || t == VarType::Int64 || t == VarType::Boolean;
    };
    // A date-time against anything compares day numbers; a text is parsed, and a Boolean raises
    // through AsDateTime.
    if (ta == VarType::DateTime || tb == VarType::DateTime)
        return Three(a.AsDateTime().Value(), b.AsDateTime().Value());
    // Booleans count as integers here, so True equals 1 and the comparison is exact in 64 bits.
    if (is_int(ta) && is_int(tb)) return Three(a.AsInt64(), b.AsInt64());
    if ((ta == VarType::Currency || is_int(ta)) && (tb == VarType::Currency || is_int(tb)))
        return Three(a.AsCurrency().Scaled(), b.AsCurrency().Scaled());
    return Three(a.AsFloat(), b.AsFloat());
}

std::string FloatText(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // -0.0 == 0 is true, so negative zero also prints "0".
    if (value == 0) return "0";
    char buf[64];
    // Fifteen significant digits, so 0.1 + 0.2 prints "0.3".
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s = buf;
    size_t e = s.find('e');
    if (e == std::string::npos) return s;
    // "1.5e+20" -> "1.5E20", "1e-07" -> "1E-7"
    std::string mantissa = s.substr(0, e);
    // std::stoi drops the plus sign and the leading zeros of the exponent.
    int exponent = std::stoi(s.substr(e + 1));
    return mantissa + "E" + std::to_string(exponent);
}

bool TryParseInteger(std::string_view text, int64_t& out) {
    std::string_view s = TrimBlanks(text);
    // std::from_chars does not accept a leading '+', so it is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be read: "12a" fails, and a value outside int64_t fails through the
    // error code.
    return ec == std::errc() && ptr == s.data() + s.size();
}

bool IsInteger(std::string_view text) {
    int64_t n = 0;
    return TryParseInteger(text, n);
}

int32_t IntegerOfText(std::string_view text, int32_t fallback) {
    int64_t n = 0;
    // Text outside the int32_t range also yields the fallback.
    return TryParseInteger(text, n) && n >= INT32_MIN && n <= INT32_MAX ? static_cast<int32_t>(n)
                                                                        : fallback;
}

bool TryParseFloat(std::string_view text, double& out) {
    std::string_view s = TrimBlanks(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // A lone "." has no digits.
    if (s.empty() || (s.front() == '.' && s.size() == 1)) return false;
    // Only plain decimal forms: no "inf", "nan" or hexadecimal floats.
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+'))
            return false;
    auto [ptr, ec] =
        std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    // Overflowing text such as "1e999" returns false.
    return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out);
}

int64_t ParseInteger(std::string_view text) {
    int64_t v = 0;
    if (!TryParseInteger(text, v))
        throw ConvertError("'" + std::string(text) + "' is not a valid integer value");
    return v;
}

double ParseFloat(std::string_view text) {
    double v = 0;
    if (!TryParseFloat(text, v))
        throw ConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return v;
}

}  // namespace qm
