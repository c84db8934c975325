/*
 * Converts between the runtime's day-number doubles and calendar parts, and reads and writes date
 * texts. Parts, DayOfWeek, DateOnly, TimeOfDay and HasTime all start from Split, which separates
 * whole days from milliseconds. FromParts goes the other way: it validates every field, counts
 * days from 1970 for the civil date, and shifts the result by kUnixEpochDay. TryParse trims the
 * text, picks the time-only, compact or delimited date shape, and reads an optional time. It calls
 * FromParts only on parts already validated, so it never raises ConvertError, while Parse and
 * AddMonths do.
 */
#include "platform/text/datetime.h"

#include <cmath>
#include <cstdio>

#include "platform/text/error.h"

namespace qm {
namespace {

constexpr int64_t kMsPerDay = 86400000;
// Day number of 1970-01-01 counted from 1899-12-30.
constexpr int64_t kUnixEpochDay = 25569;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12. IsValidDate checks the month before calling, and AddMonths builds the month
    // from a remainder after checking the year.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counting years from March puts the leap day at the end of the year, so the day-of-year
    // formula needs no leap case. January and February count as part of the previous year.
    y -= m <= 2;
    // An era is 400 years (146097 days). The division is floored for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil: splits the day count into 400-year eras, then finds the year of the
// era, the day of the March-based year and the month, and moves January and February back into the
// next civil year.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

// Splits the day number into whole days and milliseconds of the day. Before day 0 the time is
// still counted forward from midnight, as the runtime does.
void Split(double value, int64_t& day, int64_t& ms) {
    double whole = std::trunc(value);
    // Example: -1.25 gives whole -1 and 21,600,000 ms (06:00). The time is measured the same way
    // on both sides of zero.
    int64_t total = std::llround(std::fabs(value - whole) * kMsPerDay);
    day = static_cast<int64_t>(whole);
    // Rounding to whole milliseconds can reach a full day (0.9999999999 rounds to 86,400,000). The
    // surplus day moves away from zero, so ms stays below one day.
    if (total >= kMsPerDay) {
        total -= kMsPerDay;
        day += value >= 0 ? 1 : -1;
    }
    ms = total;
}

[[noreturn]] void InvalidDate(std::string_view text) {
    throw ConvertError("'" + std::string(text) + "' is not a valid date");
}

// Reads 1..max_digits decimal digits at pos.
bool ReadNumber(std::string_view s, size_t& pos, int max_digits, int& out) {
    size_t start = pos;
    int value = 0;
    // max_digits bounds the run, so at most 9 digits are read and the int cannot overflow. Any
    // further digits stay in place for the caller to reject.
    while (pos < s.size() && pos - start < static_cast<size_t>(max_digits) && s[pos] >= '0' &&
           s[pos] <= '9') {
        value = value * 10 + (s[pos] - '0');
        ++pos;
    }
    if (pos == start) return false;
    out = value;
    return true;
}

bool ParseTime(std::string_view s, size_t& pos, DateParts& p) {
    if (!ReadNumber(s, pos, 2, p.hour) || pos >= s.size() || s[pos] != ':') return false;
    ++pos;
    if (!ReadNumber(s, pos, 2, p.minute)) return false;
    if (pos < s.size() && s[pos] == ':') {
        ++pos;
        if (!ReadNumber(s, pos, 2, p.second)) return false;
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            size_t start = pos;
            int digits = 0;
            if (!ReadNumber(s, pos, 9, digits)) return false;
            // n is the number of digits read: ".5" gives 500 ms and ".123456" gives 123.
            size_t n = pos - start;
            // keep milliseconds: scale the fraction to three digits
            while (n > 3) {
                digits /= 10;
                --n;
            }
            while (n < 3) {
                digits *= 10;
                ++n;
            }
            p.millisecond = digits;
        }
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool ValidParts(const DateParts& p) {
    return DateTime::IsValidDate(p.year, p.month, p.day) && p.hour >= 0 && p.hour < 24 &&
           p.minute >= 0 && p.minute < 60 && p.second >= 0 && p.second < 60 && p.millisecond >= 0 &&
           p.millisecond < 1000;
}

}  // namespace

bool DateTime::IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

DateTime DateTime::FromParts(const DateParts& p) {
    // Validates before converting, so the error message shows the rejected fields; milliseconds
    // are left out of the message.
    if (!ValidParts(p)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day,
                      p.hour, p.minute, p.second);
        InvalidDate(buf);
    }
    double day = static_cast<double>(DaysFromCivil(p.year, p.month, p.day) + kUnixEpochDay);
    double time = (((p.hour * 60.0 + p.minute) * 60.0 + p.second) * 1000.0 + p.millisecond) /
                  static_cast<double>(kMsPerDay);
    // Before day 0 the time is subtracted, mirroring Split: 1899-12-29 06:00 is day -1 with time
    // 0.25, stored as -1.25.
    return DateTime(day < 0 ? day - time : day + time);
}

DateTime DateTime::FromDate(int year, int month, int day) {
    return FromParts({year, month, day, 0, 0, 0, 0});
}

DateTime DateTime::FromDateTime(int year, int month, int day, int hour, int minute, int second,
                                int millisecond) {
    return FromParts({year, month, day, hour, minute, second, millisecond});
}

DateParts DateTime::Parts() const {
    int64_t day = 0, ms = 0;
    Split(value_, day, ms);
    DateParts p;
    CivilFromDays(day - kUnixEpochDay, p.year, p.month, p.day);
    p.hour = static_cast<int>(ms / 3600000);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.millisecond = static_cast<int>(ms % 1000);
    return p;
}

int DateTime::DayOfWeek() const {
    int64_t day = 0, ms = 0;
    Split(value_, day, ms);
    // Day 0 (1899-12-30) was a Saturday (7).
    int64_t r = ((day % 7) + 7) % 7;
    // Check: day 1 gives r 1 and the result 1 (Sunday); day -1 gives r 6 and the result 6
    // (Friday).
    return static_cast<int>((r + 6) % 7) + 1;
}

DateTime DateTime::DateOnly() const {
    int64_t day = 0, ms = 0;
    Split(value_, day, ms);
    // Drops the time toward zero, as Split does.
    return DateTime(static_cast<double>(day));
}

double DateTime::TimeOfDay() const {
    int64_t day = 0, ms = 0;
    Split(value_, day, ms);
    return static_cast<double>(ms) / kMsPerDay;
}

bool DateTime::HasTime() const {
    int64_t day = 0, ms = 0;
    Split(value_, day, ms);
    return ms != 0;
}

DateTime DateTime::AddMonths(int months) const {
    DateParts p = Parts();
    // Months are counted from year 0. Example: 2024-01-31 plus 1 gives total 24289, so year 2024
    // and month 2, and the day is clamped to 29.
    int64_t total = static_cast<int64_t>(p.year) * 12 + (p.month - 1) + months;
    p.year = static_cast<int>(total / 12);
    p.month = static_cast<int>(total % 12) + 1;
    // The year is checked before DaysInMonth sees a month built from a possibly negative
    // remainder. The message quotes the starting date.
    if (p.year < 1 || p.year > 9999) InvalidDate(DateText());
    p.day = std::min(p.day, DaysInMonth(p.year, p.month));
    return FromParts(p);
}

std::string DateTime::DateText() const {
    DateParts p = Parts();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
    return buf;
}

std::string DateTime::DateTimeText() const {
    DateParts p = Parts();
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                  p.minute, p.second);
    return buf;
}

std::string DateTime::Text() const {
    DateParts p = Parts();
    // Milliseconds are neither tested nor printed, so 00:00:00.500 prints as the date alone.
    if (p.hour == 0 && p.minute == 0 && p.second == 0) return DateText();
    return DateTimeText();
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    std::string_view s = Trim(text);
    if (s.empty()) return std::nullopt;
    DateParts p;
    size_t pos = 0;
    // A time alone ("08:30") is a time on the zero date.
    size_t colon = s.find(':');
    size_t sep = s.find_first_of("-/.");
    // A colon that comes before any date separator selects time-only. "08:30:15.5" has its dot
    // after the colon, while "2024-01-05 08:30" has its dash first.
    if (colon != std::string_view::npos && (sep == std::string_view::npos || sep > colon)) {
        if (!ParseTime(s, pos, p) || pos != s.size() || !ValidParts(p)) return std::nullopt;
        return FromParts(p);
    }
    if (sep == std::string_view::npos) {
        // YYYYMMDD
        if (s.size() < 8) return std::nullopt;
        // The first eight characters must all be digits, and anything after them must begin a
        // time.
        for (int i = 0; i < 8; ++i)
            if (s[i] < '0' || s[i] > '9') return std::nullopt;
        p.year = (s[0] - '0') * 1000 + (s[1] - '0') * 100 + (s[2] - '0') * 10 + (s[3] - '0');
        p.month = (s[4] - '0') * 10 + (s[5] - '0');
        p.day = (s[6] - '0') * 10 + (s[7] - '0');
        pos = 8;
    } else {
        char delim = s[sep];
        // The year must end exactly at the first separator, and the month must be followed by the
        // same separator, so "2024-01/05" is refused.
        if (!ReadNumber(s, pos, 4, p.year) || pos != sep) return std::nullopt;
        ++pos;
        if (!ReadNumber(s, pos, 2, p.month) || pos >= s.size() || s[pos] != delim)
            return std::nullopt;
        ++pos;
        if (!ReadNumber(s, pos, 2, p.day)) return std::nullopt;
    }
    // Any run of spaces and "T" may separate the date from the time, and the time must end the
    // text.
    if (pos < s.size()) {
        if (s[pos] != ' ' && s[pos] != 'T') return std::nullopt;
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == 'T')) ++pos;
        if (!ParseTime(s, pos, p) || pos != s.size()) return std::nullopt;
    }
    // Validating here keeps FromParts from throwing, so TryParse answers only with nullopt.
    if (!ValidParts(p)) return std::nullopt;
    return FromParts(p);
}

DateTime DateTime::Parse(std::string_view text) {
    if (auto d = TryParse(text)) return *d;
    InvalidDate(text);
}

}  // namespace qm
