#pragma once
// Date-time as the runtime's day number: days since 1899-12-30 as a double, the time of day as
// the fraction. Day 0 ("1899-12-30") is the zero date that stands for "no date" in stored records.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class DateTime {
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(double day_number) : value_(day_number) {}

    // Raises ConvertError for a date or time that does not exist (month 13, 30 February, 24:00).
    static DateTime FromParts(const DateParts& parts);
    static DateTime FromDate(int year, int month, int day);
    static DateTime FromDateTime(int year, int month, int day, int hour, int minute, int second,
                                 int millisecond = 0);
    static bool IsValidDate(int year, int month, int day);

    constexpr double Value() const { return value_; }
    DateParts Parts() const;
    int Year() const { return Parts().year; }
    int Month() const { return Parts().month; }
    int Day() const { return Parts().day; }
    int DayOfWeek() const;  // 1 Sunday .. 7 Saturday, as the runtime counts
    DateTime DateOnly() const;
    double TimeOfDay() const;
    bool IsZero() const { return value_ == 0.0; }
    bool HasTime() const;

    DateTime AddDays(double days) const { return DateTime(value_ + days); }
    // Month arithmetic clamps the day to the end of the target month (31 Jan + 1 month = 28/29
    // Feb).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    // "YYYY-MM-DD"
    std::string DateText() const;
    // "YYYY-MM-DD HH:NN:SS"
    std::string DateTimeText() const;
    // The runtime's text form: the date alone at midnight, otherwise date and long time.
    std::string Text() const;

    // Parses a date or date-time typed by a user or stored as text: "YYYY-MM-DD", "YYYY/MM/DD",
    // "YYYY.MM.DD", "YYYYMMDD", each optionally followed by " HH:NN[:SS[.ZZZ]]", or a stored
    // ISO text with "T". Raises ConvertError ("'%s' is not a valid date") on anything else.
    static DateTime Parse(std::string_view text);
    static std::optional<DateTime> TryParse(std::string_view text);

    friend constexpr bool operator==(DateTime a, DateTime b) { return a.value_ == b.value_; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.value_ <=> b.value_; }

private:
    double value_ = 0.0;
};

}  // namespace qm
