#pragma once
// A patient's age as the registration desk states it: years, or months for infants, or days
// for the newborn.

#include <string>

#include "platform/text/datetime.h"

namespace qm {

// Age of someone born on `birth_date`, as of `today`. Mode 0 counts calendar years (this year
// minus the birth year), mode 1 whole years (days / 365.25); other modes count no years.
// Beyond 28 days the result is the years ("Y") when there are any, else whole months ("M",
// days / 30.4375); up to 28 days it is the days ("D"). Months and days below 1 become 1.
void CalcAgeAsOf(DateTime today, DateTime birth_date, int mode, int& age, std::string& age_unit);

}  // namespace qm
