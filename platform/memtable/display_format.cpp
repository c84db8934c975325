/*
 * Turns a number or a date-time into text following a display pattern. FormatNumber picks a
 * section from SplitSections by the value's sign and hands its magnitude to FormatSection.
 * FormatSection reads the digit signs, rounds, prints with snprintf and rebuilds the integer and
 * decimal digits, with GroupThousands adding separators. FormatDateTime walks the pattern in runs
 * of one repeated letter and writes the matching date part for each run.
 */
#include "platform/memtable/display_format.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace qm {
namespace {

// Semicolons inside quotes do not split, and there is always at least one section. For example,
// "0;;" gives "0" plus two empty sections, which FormatNumber treats as absent.
std::vector<std::string_view> SplitSections(std::string_view pattern) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.substr(start));
    return sections;
}

bool IsDigitSign(char c) { return c == '0' || c == '#' || c == '.' || c == ','; }

// Expects digits only: a comma follows each digit that has a nonzero multiple of three digits to
// its right, so "1234567" gives "1,234,567".
std::string GroupThousands(const std::string& digits) {
    std::string out;
    size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        out += digits[i];
        size_t left = n - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

// int_zeros counts the '0' signs before the point, dec_total counts every sign after it, and
// dec_zeros is the position of the last '0' after it: "0.0#" gives 1, 2 and 1.
std::string FormatSection(std::string_view section, double magnitude, bool minus) {
    std::string prefix, suffix;
    int int_zeros = 0, dec_zeros = 0, dec_total = 0;
    bool thousands = false, seen_point = false, seen_digit = false;
    char quote = 0;
    for (char c : section) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                (seen_digit ? suffix : prefix) += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        if (IsDigitSign(c)) {
            if (seen_digit && !suffix.empty())
                suffix.clear();  // text between digit signs is dropped
            seen_digit = true;
            if (c == '.')
                seen_point = true;
            else if (c == ',')
                thousands = true;
            else if (seen_point) {
                ++dec_total;
                if (c == '0') dec_zeros = dec_total;
            } else if (c == '0') {
                ++int_zeros;
            }
            continue;
        }
        (seen_digit ? suffix : prefix) += c;
    }
    // A section without digit signs shows only its text, whatever the value.
    if (!seen_digit) return prefix;

    // Halves round away from zero, as people expect of money; the nudge keeps 2.675 (held as
    // 2.67499999...) rounding up as it was typed.
    double scale = std::pow(10.0, dec_total);
    double x = magnitude * scale;
    double rounded = std::round(x + x * 1e-15) / scale;
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", dec_total, rounded);
    std::string text = buf;
    std::string int_part = text.substr(0, text.find('.'));
    std::string dec_part = dec_total > 0 ? text.substr(text.find('.') + 1) : "";
    // Trailing decimal zeros are cut back to the forced ones: 2.5 with "0.0#" prints as "2.50" and
    // ends as "2.5".
    while (static_cast<int>(dec_part.size()) > dec_zeros && !dec_part.empty() &&
           dec_part.back() == '0')
        dec_part.pop_back();
    // With no forced integer digit, a lone zero is dropped, so 0.5 with "#.00" gives ".50". An
    // integer part shorter than the '0' count is padded, so 7 with "000" gives "007".
    if (int_part == "0" && int_zeros == 0) int_part.clear();
    while (static_cast<int>(int_part.size()) < int_zeros) int_part.insert(int_part.begin(), '0');
    if (thousands) int_part = GroupThousands(int_part);
    // The sign is left out when the rounded value is zero, so -0.001 with "0.00" gives "0.00".
    std::string out = minus && rounded != 0 ? "-" : "";
    out += prefix + int_part;
    if (!dec_part.empty()) out += "." + dec_part;
    return out + suffix;
}

}  // namespace

// A negative value with its own non-empty section is shown there without the minus: -5 with
// "0;(0)" gives "(5)".
std::string FormatNumber(std::string_view pattern, double value) {
    std::vector<std::string_view> sections = SplitSections(pattern);
    if (value < 0 && sections.size() >= 2 && !sections[1].empty())
        return FormatSection(sections[1], -value, false);
    if (value == 0 && sections.size() >= 3 && !sections[2].empty())
        return FormatSection(sections[2], 0, false);
    return FormatSection(sections[0], std::fabs(value), value < 0);
}

std::string FormatDateTime(std::string_view pattern, DateTime value) {
    DateParts p = value.Parts();
    std::string out;
    bool after_hour = false;
    auto two = [](int v) {
        char b[16];
        std::snprintf(b, sizeof b, "%02d", v);
        return std::string(b);
    };
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        // Letters match without regard to case, and a run counts only repeats of the same letter;
        // any other character forms a run of one.
        char lc = static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
        size_t run = 1;
        while (i + run < pattern.size() && ((pattern[i + run] | 0x20) == lc) && lc >= 'a' &&
               lc <= 'z')
            ++run;
        if (c == '\'' || c == '"') {
            size_t end = pattern.find(c, i + 1);
            if (end == std::string_view::npos) end = pattern.size();
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        switch (lc) {
            case 'y':
                // Three or more y give the full year; fewer give its last two digits.
                out += run >= 3 ? std::to_string(p.year) : two(p.year % 100);
                break;
            case 'm':
                if (after_hour)
                    out += run >= 2 ? two(p.minute) : std::to_string(p.minute);
                else
                    out += run >= 2 ? two(p.month) : std::to_string(p.month);
                break;
            case 'd':
                out += run >= 2 ? two(p.day) : std::to_string(p.day);
                break;
            case 'h':
                out += run >= 2 ? two(p.hour) : std::to_string(p.hour);
                break;
            case 'n':
                out += run >= 2 ? two(p.minute) : std::to_string(p.minute);
                break;
            case 's':
                out += run >= 2 ? two(p.second) : std::to_string(p.second);
                break;
            case 'z': {
                char b[16];
                std::snprintf(b, sizeof b, run >= 3 ? "%03d" : "%d", p.millisecond);
                out += b;
                break;
            }
            // Letters without a meaning here, such as 'T', are copied with their whole run.
            default:
                out.append(pattern.substr(i, run));
                break;
        }
        // Minutes are read for m only after an hour run: the next m, y or d run turns this off,
        // while separators such as ':' leave it on.
        if (lc == 'h')
            after_hour = true;
        else if (lc == 'm' || lc == 'y' || lc == 'd')
            after_hour = false;
        i += run;
    }
    return out;
}

}  // namespace qm
