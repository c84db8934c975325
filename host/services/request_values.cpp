/*
 * Parses a money value or a 32-bit integer from one line of a request text, found with LineValue.
 * Raises Error quoting the line when the value is not a number of that kind.
 */
#include "host/services/request_values.h"

#include <climits>
#include <optional>
#include <string>

#include "platform/text/error.h"
#include "platform/text/name_value_lines.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"

namespace qm::host {

Currency RequestMoney(std::string_view text, std::string_view name) {
    std::string value = LineValue(text, name);
    std::optional<Currency> money = Currency::TryParse(Trim(value));
    if (!money) throw Error(std::string(name) + "=" + value + " 不是有效金额.");
    return *money;
}

int32_t RequestInteger(std::string_view text, std::string_view name) {
    std::string value(Trim(LineValue(text, name)));
    // A blank or absent value gives 0, not an error.
    if (value.empty()) return 0;
    int64_t n = 0;
    // The value is read into 64 bits first, so anything outside the int32 range is refused rather
    // than truncated.
    if (!TryParseInteger(value, n) || n < INT32_MIN || n > INT32_MAX)
        throw Error(std::string(name) + "=" + value + " 不是有效整数.");
    return static_cast<int32_t>(n);
}

}  // namespace qm::host
