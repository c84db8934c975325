#pragma once
// Numbers read from the "name=value" lines of a device or component request, refused with the
// line that holds them when they are not numbers.

#include <cstdint>
#include <string_view>

#include "platform/text/currency.h"

namespace qm::host {

// A money value of a request; raises Error "<name>=<text> 不是有效金额." for anything else.
Currency RequestMoney(std::string_view text, std::string_view name);
// An integer of a request, 0 when the line is absent; raises Error for a text that is not one.
int32_t RequestInteger(std::string_view text, std::string_view name);

}  // namespace qm::host
