#pragma once
// Display patterns of fields and footers.
//
// Numbers: up to three sections "positive;negative;zero". In a section "0" is a digit that is
// always shown, "#" a digit shown when significant, "." the decimal point, "," anywhere among the
// digits turns on thousands separators; text before the first and after the last digit sign is
// copied ("0位" gives "12位", "共有:0条", "￥,0.00"); quoted text ('x' or "x") is copied as is. A
// negative value without its own section gets "-" in front of everything.
//
// Dates: yyyy yy m mm d dd h hh n nn s ss zzz ("mm" right after an hour means minutes, as
// people write "hh:mm"); quoted text and every other character are copied.

#include <string>
#include <string_view>

#include "platform/text/datetime.h"

namespace qm {

std::string FormatNumber(std::string_view pattern, double value);
std::string FormatDateTime(std::string_view pattern, DateTime value);

}  // namespace qm
