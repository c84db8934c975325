#pragma once
// The value type that crosses every layer: field values, parameters, format arguments, cells.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/text/currency.h"
#include "platform/text/datetime.h"

namespace qm {

using ByteString = std::vector<uint8_t>;

enum class VarType : uint8_t {
    Null,
    Integer,
    Int64,
    Float,
    Currency,
    Boolean,
    Text,
    DateTime,
    Bytes
};

// Name of the type as the runtime's conversion messages spell it ("Null", "Integer", "String"...).
const char* VarTypeName(VarType type);

class Variant {
public:
    Variant() = default;  // null
    Variant(int32_t v) : v_(v) {}
    Variant(int64_t v) : v_(v) {}
    Variant(double v) : v_(v) {}
    Variant(Currency v) : v_(v) {}
    Variant(bool v) : v_(v) {}
    Variant(std::string v) : v_(std::move(v)) {}
    Variant(std::string_view v) : v_(std::string(v)) {}
    Variant(const char* v) : v_(std::string(v)) {}
    Variant(DateTime v) : v_(v) {}
    Variant(ByteString v) : v_(std::move(v)) {}

    static Variant Null() { return Variant(); }

    VarType Type() const { return static_cast<VarType>(v_.index()); }
    bool IsNull() const { return Type() == VarType::Null; }
    bool IsNumeric() const;  // integer, 64-bit integer, float or currency

    // Conversions follow the runtime's field rules: null gives 0, "", false or the zero date;
    // text converts when it is a valid number or date, otherwise ConvertError is raised.
    int32_t AsInteger() const;  // raises ConvertError when the value is out of 32-bit range
    int64_t AsInt64() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    bool AsBoolean() const;      // texts "True"/"False" (any case), "1"/"0"
    std::string AsText() const;  // the text form under the fixed format settings
    DateTime AsDateTime() const;
    ByteString AsBytes() const;  // text gives its bytes

    // Direct access to the held alternative; the caller has checked Type().
    template <class T>
    const T& Get() const {
        return std::get<T>(v_);
    }

    // Strict equality of type and value (null equals null). For comparing values of different
    // types as a filter or a locate does, use Compare.
    friend bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

    // Three-way comparison across types: numbers with numbers, texts with texts
    // (case-insensitive when asked), dates with dates or numbers; null sorts first.
    // A text compared with a number is converted to a number (ConvertError when it is none).
    static int Compare(const Variant& a, const Variant& b, bool case_insensitive = false);

private:
    std::variant<std::monostate, int32_t, int64_t, double, Currency, bool, std::string, DateTime,
                 ByteString>
        v_;
};

// The runtime's general float text: up to 15 significant digits, no trailing zeros, "." as the
// decimal point, scientific form only for very large or very small magnitudes.
std::string FloatText(double value);

// Parse numbers typed by users: optional sign, digits, optional "." and decimals, blanks
// trimmed. Raise ConvertError ("'%s' is not a valid integer value" / "... floating point value").
int64_t ParseInteger(std::string_view text);
double ParseFloat(std::string_view text);
bool TryParseInteger(std::string_view text, int64_t& out);
bool TryParseFloat(std::string_view text, double& out);
// A stored or typed text as an integer: whether it is one, and its value (`fallback` when it is
// none or beyond 32 bits).
bool IsInteger(std::string_view text);
int32_t IntegerOfText(std::string_view text, int32_t fallback = 0);

}  // namespace qm
