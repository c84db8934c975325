/*
 * Checks FormatMoneyText in its two modes: mode 2 writes the amount in capital Chinese numerals
 * with 元, 角 and 分, and mode 1 writes plain digits with exactly two decimals. One table of Currency
 * values, built from decimal text or from a raw scaled integer, drives both modes, so each amount
 * is checked in both forms. Any other mode number must throw an Error whose message contains that
 * number.
 */
#include "host/lang/money_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/text/error.h"

namespace qm::host {
namespace {

// One amount with both expected forms. The digit form is also streamed on failure to name the case
// that broke.
struct MoneyCase {
    Currency value;
    const char* capital;  // mode 2
    const char* digits;   // mode 1
};

// Parses decimal text so the table below can be written as readable amounts.
Currency Amount(const char* text) { return Currency::Parse(text); }

// Worked by hand after the rules for writing amounts on financial documents.
TEST(MoneyText, CapitalAndDigitForms) {
    // The int64 ends show the scale. FromScaled(9223372036854775807) reads as
    // 922337203685477.5807, which rounds to .58. The minimum, ...5808, rounds to -.58 in the same
    // way. 0.0049 rounds to zero, and the sign is then dropped, so it gives 零元整 and not 负.
    const MoneyCase cases[] = {
        {Amount("1234.56"), "壹仟贰佰叁拾肆元伍角陆分", "1234.56"},
        {Amount("100"), "壹佰元整", "100.00"},
        {Amount("0"), "零元整", "0.00"},
        {Amount("10.00"), "壹拾元整", "10.00"},
        {Amount("1001"), "壹仟零壹元整", "1001.00"},
        {Amount("100000"), "壹拾万元整", "100000.00"},
        {Amount("100010"), "壹拾万零壹拾元整", "100010.00"},
        {Amount("100010.5"), "壹拾万零壹拾元零伍角", "100010.50"},
        // Zeros next to 元: one 零 also where the jiao or the units are zero.
        {Amount("10.05"), "壹拾元零伍分", "10.05"},
        {Amount("10.5"), "壹拾元零伍角", "10.50"},
        {Amount("1680.32"), "壹仟陆佰捌拾元零叁角贰分", "1680.32"},
        {Amount("107000.53"), "壹拾万零柒仟元零伍角叁分", "107000.53"},
        {Amount("1.5"), "壹元伍角", "1.50"},
        {Amount("0.5"), "伍角", "0.50"},
        {Amount("0.05"), "伍分", "0.05"},
        {Amount("0.55"), "伍角伍分", "0.55"},
        // Groups of 万 and 亿.
        {Amount("10000000"), "壹仟万元整", "10000000.00"},
        {Amount("100000000"), "壹亿元整", "100000000.00"},
        {Amount("100000001"), "壹亿零壹元整", "100000001.00"},
        {Amount("101000000"), "壹亿零壹佰万元整", "101000000.00"},
        {Amount("110000000"), "壹亿壹仟万元整", "110000000.00"},
        {Amount("123456789.12"), "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分", "123456789.12"},
        {Amount("1000000000000"), "壹万亿元整", "1000000000000.00"},
        {Amount("1000000010000"), "壹万亿零壹万元整", "1000000010000.00"},
        // Negative amounts, and rounding to the fen first.
        {Amount("-1234.56"), "负壹仟贰佰叁拾肆元伍角陆分", "-1234.56"},
        {Amount("-0.5"), "负伍角", "-0.50"},
        {Amount("0.005"), "壹分", "0.01"},
        {Amount("0.0049"), "零元整", "0.00"},
        {Amount("-0.0049"), "零元整", "0.00"},
        {Amount("9.995"), "壹拾元整", "10.00"},
        {Amount("-9.995"), "负壹拾元整", "-10.00"},
        // The ends of the money range.
        {Currency::FromScaled(std::numeric_limits<int64_t>::max()),
         "玖佰贰拾贰万叁仟叁佰柒拾贰亿零叁佰陆拾捌万伍仟肆佰柒拾柒元伍角捌分",
         "922337203685477.58"},
        {Currency::FromScaled(std::numeric_limits<int64_t>::min()),
         "负玖佰贰拾贰万叁仟叁佰柒拾贰亿零叁佰陆拾捌万伍仟肆佰柒拾柒元伍角捌分",
         "-922337203685477.58"},
    };
    for (const auto& c : cases) {
        // Both modes are asked for the same value, so a rounding difference between them shows as
        // a failure here.
        EXPECT_EQ(FormatMoneyText(2, c.value), c.capital) << c.digits;
        EXPECT_EQ(FormatMoneyText(1, c.value), c.digits) << c.digits;
    }
}

TEST(MoneyText, UnknownModeIsRefusedByNumber) {
    for (int mode : {0, 3, -2}) {
        try {
            // The mode is refused even though the amount itself is valid, so the check does not
            // depend on the value.
            FormatMoneyText(mode, Currency::FromInt(1));
            ADD_FAILURE() << "mode " << mode << " accepted";
        } catch (const Error& e) {
            EXPECT_NE(e.Message().find(std::to_string(mode)), std::string::npos) << e.Message();
        }
    }
}

}  // namespace
}  // namespace qm::host
