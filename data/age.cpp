/*
 * Picks years, months or days from the whole-day difference between the two dates and from the
 * years counted by the chosen mode.
 */
#include "data/age.h"

#include <cmath>

namespace qm {

void CalcAgeAsOf(DateTime today, DateTime birth_date, int mode, int& age, std::string& age_unit) {
    const double days =
        std::trunc(today.DateOnly().Value()) - std::trunc(birth_date.DateOnly().Value());
    int years = 0;
    if (mode == 0)
        years = today.Year() - birth_date.Year();
    else if (mode == 1)
        years = static_cast<int>(std::trunc(days / 365.25));

    if (days > 28 && years > 0) {
        age = years;
        age_unit = "Y";
        return;
    }
    // Example: 40 days and no years give trunc(40 / 30.4375) = 1 "M"; 0 days give 0 days, which is
    // raised to 1 "D".
    if (days > 28) {
        age = static_cast<int>(std::trunc(days / 30.4375));
        age_unit = "M";
    } else {
        age = static_cast<int>(days);
        age_unit = "D";
    }
    if (age <= 0) age = 1;
}

}  // namespace qm
