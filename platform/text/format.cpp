/*
 * Implements Format. Literal text is copied, "%%" gives one percent sign, and every other
 * directive has the shape [-][index:][-][width][.precision]type. Parse reads a directive and Apply
 * renders it against the next argument. Formatter keeps the pattern, a reference to the arguments,
 * the scan position pos_ and the next argument index. An index directive resets that index, and
 * "*" widths take arguments in order. IntegerText and RealText build the number texts, Append pads
 * every result, and any mismatch throws FormatError.
 */
#include "platform/text/format.h"

#include <climits>
#include <cmath>
#include <optional>

#include "platform/text/decimal_text.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm {
namespace {

constexpr int kDefaultFixedDecimals = 2;
constexpr int kCurrencyDecimals = 6;  // the module's fixed currency settings
constexpr int kDefaultSignificant = 15;
constexpr int kMaxSignificant = 18;
constexpr int kExponentDigits = 3;
// Widths and padding precisions beyond this are refused: no pattern needs them, and a width
// taken from an argument ("%*d") must not make the text as long as the argument says.
constexpr int kMaxPadding = 100000;

struct Directive {
    bool left = false;
    int width = -1;
    int precision = -1;
    char type = 0;
};

class Formatter {
public:
    // Keeps the pattern view and a reference to the arguments, so a Formatter must not outlive
    // them; Format uses one within a single expression.
    Formatter(std::string_view pattern, const std::vector<Variant>& args)
        : pattern_(pattern), args_(args) {}

    std::string Run() {
        out_.reserve(pattern_.size() + 16 * args_.size());
        size_t pos = 0;
        while (pos < pattern_.size()) {
            size_t percent = pattern_.find('%', pos);
            if (percent == std::string_view::npos) {
                out_.append(pattern_, pos);
                break;
            }
            out_.append(pattern_, pos, percent - pos);
            pos_ = percent + 1;
            // A trailing "%" with nothing after it is refused.
            if (AtEnd()) Invalid();
            if (pattern_[pos_] == '%') {
                out_ += '%';
                pos = pos_ + 1;
                continue;
            }
            // Parse and Apply move pos_ forward; the scan resumes after the directive's type
            // letter.
            Apply(Parse());
            pos = pos_;
        }
        return std::move(out_);
    }

private:
    [[noreturn]] void Invalid() const {
        throw FormatError("Format '" + std::string(pattern_) +
                          "' invalid or incompatible with argument");
    }

    bool AtEnd() const { return pos_ >= pattern_.size(); }
    char Peek() const { return AtEnd() ? '\0' : pattern_[pos_]; }

    const Variant& NextArg() {
        // Each call consumes one argument, so "%*d" uses two.
        if (next_arg_ >= args_.size())
            throw FormatError("No argument for format '" + std::string(pattern_) + "'");
        return args_[next_arg_++];
    }

    // Digits, or "*" taking the value from the next argument; nothing when neither is there.
    std::optional<int> Number() {
        if (Peek() == '*') {
            ++pos_;
            const Variant& arg = NextArg();
            // Only integer variants can supply a width or precision, and an Int64 outside the int
            // range is refused.
            if (arg.Type() == VarType::Integer) return arg.Get<int32_t>();
            if (arg.Type() == VarType::Int64) {
                int64_t v = arg.Get<int64_t>();
                if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
            }
            Invalid();
        }
        if (Peek() < '0' || Peek() > '9') return std::nullopt;
        int value = 0;
        for (; Peek() >= '0' && Peek() <= '9'; ++pos_) {
            // Stops before the next digit could overflow int. This also refuses numbers just below
            // INT_MAX.
            if (value > (INT_MAX - 9) / 10) Invalid();
            value = value * 10 + (Peek() - '0');
        }
        return value;
    }

    Directive Parse() {
        Directive d;
        if (Peek() == '-') {
            d.left = true;
            ++pos_;
        }
        std::optional<int> number = Number();
        // Example: "%1:s" sets the next argument to index 1 (counting from 0), so later directives
        // continue from index 2.
        if (number && Peek() == ':') {
            if (*number < 0) Invalid();
            next_arg_ = static_cast<size_t>(*number);
            ++pos_;
            if (Peek() == '-') {
                d.left = true;
                ++pos_;
            }
            number = Number();
        }
        if (number) d.width = *number;
        if (Peek() == '.') {
            ++pos_;
            // "%.f" means precision 0.
            d.precision = Number().value_or(0);
        }
        if (AtEnd()) Invalid();
        char type = pattern_[pos_++];
        // Type letters fold to lower case, so "%D" is the same as "%d".
        d.type = (type >= 'A' && type <= 'Z') ? static_cast<char>(type + 32) : type;
        // A text's precision only cuts, so any precision is harmless there.
        if (d.width > kMaxPadding || (d.precision > kMaxPadding && d.type != 's')) Invalid();
        return d;
    }

    void Apply(const Directive& d) {
        switch (d.type) {
            case 'd':
            case 'u':
            case 'x':
                Append(IntegerText(d, NextArg()), d);
                return;
            case 'e':
            case 'f':
            case 'g':
            case 'n':
            case 'm':
                Append(RealText(d, NextArg()), d);
                return;
            case 's': {
                const Variant& arg = NextArg();
                // A null argument prints as empty text, still padded to the width.
                if (arg.Type() == VarType::Null) return Append("", d);
                if (arg.Type() != VarType::Text) Invalid();
                std::string_view text = arg.Get<std::string>();
                // The precision cuts the text to that many characters through LeftChars.
                if (d.precision >= 0) text = LeftChars(text, static_cast<size_t>(d.precision));
                return Append(text, d);
            }
            default:
                Invalid();
        }
    }

    std::string IntegerText(const Directive& d, const Variant& arg) const {
        int64_t value = 0;
        bool wide = false;
        if (arg.Type() == VarType::Integer)
            value = arg.Get<int32_t>();
        else if (arg.Type() == VarType::Int64)
            value = arg.Get<int64_t>(), wide = true;
        else
            Invalid();

        bool negative = false;
        uint64_t magnitude;
        // For "u" and "x" a 32-bit Integer is read as unsigned 32-bit, so -1 prints as "FFFFFFFF"
        // in hex, while an Int64 -1 gives sixteen F digits.
        if (d.type == 'd') {
            negative = value < 0;
            magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        } else {
            magnitude = wide ? static_cast<uint64_t>(value)
                             : static_cast<uint64_t>(static_cast<uint32_t>(value));
        }
        std::string digits;
        unsigned base = d.type == 'x' ? 16 : 10;
        do {
            digits.insert(digits.begin(), "0123456789ABCDEF"[magnitude % base]);
            magnitude /= base;
        } while (magnitude != 0);
        // Zero padding goes after the sign: "%.5d" of -42 gives "-00042".
        if (d.precision > static_cast<int>(digits.size()))
            digits.insert(0, static_cast<size_t>(d.precision) - digits.size(), '0');
        return negative ? "-" + digits : digits;
    }

    std::string RealText(const Directive& d, const Variant& arg) const {
        double value = 0;
        DecimalDigits number;
        switch (arg.Type()) {
            case VarType::Currency:
                number = DigitsOf(arg.Get<Currency>());
                break;
            case VarType::Float:
                value = arg.Get<double>();
                break;
            case VarType::DateTime:
                // A DateTime prints as its day-number double.
                value = arg.Get<DateTime>().Value();
                break;
            default:
                Invalid();
        }
        if (arg.Type() != VarType::Currency) {
            // NaN and infinity print fixed words and ignore the precision.
            if (std::isnan(value)) return "NAN";
            if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
            number = DigitsOf(value);
        }
        switch (d.type) {
            case 'e':
                return ExponentText(number, Significant(d), kExponentDigits);
            case 'g':
                return GeneralText(number, Significant(d), kExponentDigits);
            case 'm':
                // m defaults to kCurrencyDecimals decimals; f and n default to 2.
                return FixedText(number, d.precision >= 0 ? d.precision : kCurrencyDecimals);
            default:  // f, and n whose thousands separator the fixed settings leave out
                return FixedText(number, d.precision >= 0 ? d.precision : kDefaultFixedDecimals);
        }
    }

    static int Significant(const Directive& d) {
        // Defaults to 15 significant digits; an explicit precision is clamped to 1..18.
        if (d.precision < 0) return kDefaultSignificant;
        return d.precision < 1 ? 1 : d.precision > kMaxSignificant ? kMaxSignificant : d.precision;
    }

    void Append(std::string_view text, const Directive& d) {
        size_t length = CharCount(text);
        // The width counts characters as CharCount measures them. A negative width from "*", or a
        // text longer than the width, gives no padding and no cut.
        size_t pad = d.width > 0 && static_cast<size_t>(d.width) > length
                         ? static_cast<size_t>(d.width) - length
                         : 0;
        // Right-aligned unless "-" was given.
        if (!d.left) out_.append(pad, ' ');
        out_.append(text);
        if (d.left) out_.append(pad, ' ');
    }

    std::string_view pattern_;
    const std::vector<Variant>& args_;
    size_t next_arg_ = 0;
    size_t pos_ = 0;
    std::string out_;
};

}  // namespace

std::string Format(std::string_view pattern, const std::vector<Variant>& args) {
    return Formatter(pattern, args).Run();
}

}  // namespace qm
