/*
 * Checks the value types: DateTime as a day number counted from 1899-12-30, with its text forms,
 * parsing and month arithmetic; Currency as a 64-bit integer scaled to four decimals; and
 * Variant's conversions and its comparison across types. Every failed conversion is expected to
 * raise ConvertError.
 */
#include <gtest/gtest.h>

#include "platform/text/error.h"
#include "platform/text/variant.h"

namespace qm {
namespace {

// 1900-03-01 is day 61: 1900-01-01 is day 2, January adds 31 and February adds 28, since 1900 has
// no leap day; days before the zero date are negative.
TEST(DateTimeTest, DayNumbersMatchTheRuntimeCalendar) {
    struct Case {
        int y, m, d;
        double day;
    } cases[] = {
        {1899, 12, 30, 0},    {1899, 12, 31, 1},     {1900, 1, 1, 2},    {1900, 3, 1, 61},
        {2000, 2, 29, 36585}, {2026, 12, 16, 46372}, {1899, 12, 29, -1}, {1, 1, 1, -693593},
    };
    for (const Case& c : cases) {
        DateTime dt = DateTime::FromDate(c.y, c.m, c.d);
        EXPECT_EQ(dt.Value(), c.day) << c.y << "-" << c.m << "-" << c.d;
        DateParts p = dt.Parts();
        EXPECT_EQ(p.year, c.y);
        EXPECT_EQ(p.month, c.m);
        EXPECT_EQ(p.day, c.d);
    }
}

// Text leaves out a midnight time and DateTimeText writes it; the default DateTime is day 0.
TEST(DateTimeTest, TextFormsDropMidnightAndKeepSeconds) {
    EXPECT_EQ(DateTime::FromDate(2026, 1, 5).Text(), "2026-01-05");
    EXPECT_EQ(DateTime::FromDateTime(2026, 1, 5, 8, 3, 9).Text(), "2026-01-05 08:03:09");
    EXPECT_EQ(DateTime::FromDate(2026, 1, 5).DateTimeText(), "2026-01-05 00:00:00");
    EXPECT_EQ(DateTime().DateText(), "1899-12-30");
    // A time just short of midnight must not print as 24:00:00 or lose its day.
    DateTime late(DateTime::FromDate(2026, 1, 5).Value() + 0.99999999999);
    // The fraction rounds up to midnight of the next day, so only the date 2026-01-06 is printed.
    EXPECT_EQ(late.Text(), "2026-01-06");
    // Before the zero date the time still counts forward from midnight.
    EXPECT_EQ(DateTime::FromDateTime(1899, 12, 29, 6, 0, 0).Text(), "1899-12-29 06:00:00");
}

// A date is read with dashes, slashes or dots, or as eight bare digits, with an optional time
// after a space or T; a time without seconds gets :00, fractions of a second are not printed, and
// a time alone falls on day 0.
TEST(DateTimeTest, ParsesTypedAndStoredForms) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"2026-12-16", "2026-12-16"},
        {" 2026/1/2 ", "2026-01-02"},
        {"2026.01.02", "2026-01-02"},
        {"20261216", "2026-12-16"},
        {"2026-12-16 08:30", "2026-12-16 08:30:00"},
        {"2026-12-16 08:30:15.250", "2026-12-16 08:30:15"},
        {"2026-12-16T23:59:59", "2026-12-16 23:59:59"},
        {"12:00:00", "1899-12-30 12:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(DateTime::Parse(c.text).Text(), c.expected) << c.text;
    // Refused: empty text, month 13, 29 February in a common year, trailing letters, hour 24,
    // mixed separators and seven digits.
    for (const char* bad : {"", "2026-13-01", "2026-02-29", "2026-1-2x", "abc", "2026-12-16 24:00",
                            "2026-12/16", "1234567"})
        EXPECT_THROW(DateTime::Parse(bad), ConvertError) << bad;
}

// A day past the end of the target month becomes that month's last day, so 31 January plus one
// month gives 29 February in the leap year 2024.
TEST(DateTimeTest, MonthArithmeticClampsTheDay) {
    EXPECT_EQ(DateTime::FromDate(2024, 1, 31).AddMonths(1).DateText(), "2024-02-29");
    EXPECT_EQ(DateTime::FromDate(2024, 2, 29).AddYears(-1).DateText(), "2023-02-28");
    EXPECT_EQ(DateTime::FromDate(2026, 3, 15).AddMonths(-14).DateText(), "2025-01-15");
    // Wednesday being 4 means the count starts with Sunday as 1.
    EXPECT_EQ(DateTime::FromDate(2026, 12, 16).DayOfWeek(), 4);  // a Wednesday
}

TEST(CurrencyTest, ParsesRoundsAndPrints) {
    struct Case {
        const char* text;
        int64_t scaled;
        const char* shown;
        const char* two;
    } cases[] = {
        {"12", 120000, "12", "12.00"},
        {"-3.5", -35000, "-3.5", "-3.50"},
        {"1234.5678", 12345678, "1234.5678", "1234.57"},
        {"0.00005", 1, "0.0001", "0.00"},
        {" 100.10 ", 1001000, "100.1", "100.10"},
        {"-0.005", -50, "-0.005", "-0.01"},
        {"922337203685477.5807", INT64_MAX, "922337203685477.5807", "922337203685477.58"},
        {"-922337203685477.5808", INT64_MIN, "-922337203685477.5808", "-922337203685477.58"},
    };
    for (const Case& c : cases) {
        Currency v = Currency::Parse(c.text);
        EXPECT_EQ(v.Scaled(), c.scaled) << c.text;
        EXPECT_EQ(v.Text(), c.shown) << c.text;
        EXPECT_EQ(v.FixedText(2), c.two) << c.text;
    }
    // Beyond the range by the decimals alone, or by rounding the fifth one, is no amount either.
    for (const char* bad : {"", "1,000", "12a", ".", "--1", "1e3", "922337203685477.5808",
                            "922337203685477.91", "922337203685477.58075", "-922337203685477.5809"})
        EXPECT_THROW(Currency::Parse(bad), ConvertError) << bad;
    // FromDouble rounds to four decimals, so 1.15 gives 11500 and -2.00005 gives -20001.
    EXPECT_EQ(Currency::FromDouble(1.15).Scaled(), 11500);
    EXPECT_EQ(Currency::FromDouble(-2.00005).Scaled(), -20001);
}

// An empty Variant converts to 0 or to empty text; 0.1+0.2 prints as 0.3 and 1e20 as 1E20.
TEST(VariantTest, ConversionsFollowFieldRules) {
    EXPECT_EQ(Variant().AsInteger(), 0);
    EXPECT_EQ(Variant().AsText(), "");
    EXPECT_EQ(Variant("42").AsInteger(), 42);
    EXPECT_EQ(Variant(2.5).AsInteger(), 2);  // halves to even
    EXPECT_EQ(Variant(3.5).AsInteger(), 4);
    EXPECT_EQ(Variant("12.25").AsCurrency().Scaled(), 122500);
    EXPECT_EQ(Variant(int64_t{1} << 40).AsText(), "1099511627776");
    EXPECT_EQ(Variant(0.1 + 0.2).AsText(), "0.3");
    EXPECT_EQ(Variant(1e20).AsText(), "1E20");
    EXPECT_EQ(Variant(true).AsText(), "True");
    EXPECT_TRUE(Variant("TRUE").AsBoolean());
    EXPECT_FALSE(Variant("0").AsBoolean());
    EXPECT_EQ(Variant(Currency::FromScaled(1234500)).AsText(), "123.45");
    EXPECT_EQ(Variant("2026-12-16").AsDateTime(), DateTime::FromDate(2026, 12, 16));
    EXPECT_EQ(Variant(DateTime::FromDate(2026, 12, 16)).AsText(), "2026-12-16");
    // Typed text that is no number is an error, never a silent zero.
    EXPECT_THROW(Variant("12a").AsInteger(), ConvertError);
    EXPECT_THROW(Variant("").AsFloat(), ConvertError);
    EXPECT_THROW(Variant("yes").AsBoolean(), ConvertError);
    // 2^40 is held as a 64-bit value but is beyond what AsInteger accepts.
    EXPECT_THROW(Variant(int64_t{1} << 40).AsInteger(), ConvertError);
    EXPECT_THROW(Variant(true).AsDateTime(), ConvertError);
}

// Null sorts before 0; numbers of any type, numeric text and date text compare by value; texts
// compare case-sensitively unless the third argument is true; non-numeric text against a number
// throws.
TEST(VariantTest, CompareAcrossTypes) {
    EXPECT_EQ(Variant::Compare(Variant(), Variant()), 0);
    EXPECT_LT(Variant::Compare(Variant(), Variant(0)), 0);
    EXPECT_EQ(Variant::Compare(Variant(5), Variant(int64_t{5})), 0);
    EXPECT_EQ(Variant::Compare(Variant(5), Variant(5.0)), 0);
    EXPECT_EQ(Variant::Compare(Variant(Currency::FromInt(5)), Variant(5)), 0);
    EXPECT_GT(Variant::Compare(Variant("12"), Variant(5)), 0);  // as numbers, not texts
    EXPECT_LT(Variant::Compare(Variant("abc"), Variant("ABD"), true), 0);
    EXPECT_EQ(Variant::Compare(Variant("张三"), Variant("张三"), true), 0);
    EXPECT_GT(Variant::Compare(Variant("b"), Variant("B")), 0);
    EXPECT_EQ(Variant::Compare(Variant("2026-12-16"), Variant(DateTime::FromDate(2026, 12, 16))),
              0);
    EXPECT_THROW(Variant::Compare(Variant("x"), Variant(1)), ConvertError);
}

}  // namespace
}  // namespace qm
