#include "host/lang/money_text.h"

#include <array>
#include <cstdint>

#include "platform/text/error.h"

namespace qm::host {
namespace {

constexpr int kModeDigits = 1;
constexpr int kModeCapital = 2;

constexpr std::array<const char*, 10> kDigits = {"零", "壹", "贰", "叁", "肆",
                                                 "伍", "陆", "柒", "捌", "玖"};
constexpr std::array<const char*, 4> kPlaces = {"", "拾", "佰", "仟"};

// Magnitude in fen; unsigned so that the most negative amount has one too.
uint64_t RoundedFen(Currency value) {
    const int64_t scaled = value.Scaled();
    const uint64_t magnitude =
        scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
    const uint64_t per_fen = static_cast<uint64_t>(Currency::kScale) / 100;
    return (magnitude + per_fen / 2) / per_fen;
}

std::string DigitText(bool negative, uint64_t fen) {
    std::string text;
    if (negative) text += '-';
    text += std::to_string(fen / 100);
    text += '.';
    text += static_cast<char>('0' + fen / 10 % 10);
    text += static_cast<char>('0' + fen % 10);
    return text;
}

// Yuan in groups of four digits: 万 closes the group above the units, 亿 the one above that,
// and a group above 亿 takes 万 again (壹万亿). A 万 whose group is all zeros is left out;
// 亿 is written whenever something stands before it.
std::string CapitalYuan(uint64_t yuan, bool& zero_pending) {
    std::string digits = std::to_string(yuan);
    std::string text;
    zero_pending = false;
    bool group_has_digit = false;
    const int top = static_cast<int>(digits.size()) - 1;
    for (int place = top; place >= 0; --place) {
        const int digit = digits[static_cast<size_t>(top - place)] - '0';
        if (digit != 0) {
            if (zero_pending) text += kDigits[0];
            zero_pending = false;
            group_has_digit = true;
            text += kDigits[digit];
            text += kPlaces[place % 4];
        } else {
            zero_pending = true;
        }
        if (place > 0 && place % 4 == 0) {
            if (place % 8 == 0) {
                text += "亿";
            } else if (group_has_digit) {
                text += "万";
            }
            group_has_digit = false;
        }
    }
    return text;
}

std::string CapitalText(bool negative, uint64_t fen) {
    const uint64_t yuan = fen / 100;
    const int jiao = static_cast<int>(fen / 10 % 10);
    const int cents = static_cast<int>(fen % 10);
    if (fen == 0) return "零元整";

    std::string text = negative ? "负" : "";
    bool zero_pending = false;
    if (yuan != 0) {
        text += CapitalYuan(yuan, zero_pending);
        text += "元";
    }
    if (jiao == 0 && cents == 0) return text + "整";
    if (yuan != 0 && (zero_pending || jiao == 0)) text += kDigits[0];
    if (jiao != 0) {
        text += kDigits[jiao];
        text += "角";
    }
    if (cents != 0) {
        text += kDigits[cents];
        text += "分";
    }
    return text;
}

}  // namespace

std::string FormatMoneyText(int mode, Currency value) {
    const uint64_t fen = RoundedFen(value);
    const bool negative = value.Scaled() < 0 && fen != 0;
    switch (mode) {
        case kModeDigits:
            return DigitText(negative, fen);
        case kModeCapital:
            return CapitalText(negative, fen);
        default:
            throw Error("不支持的金额文字格式: " + std::to_string(mode));
    }
}

}  // namespace qm::host
