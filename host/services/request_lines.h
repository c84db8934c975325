#pragma once
// The "name=value" line texts devices and components exchange with modules, as the host reads
// and writes them.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/currency.h"

namespace qm::host {

// The value of the first line named `name` (any ASCII case); empty when there is none.
std::string RequestValue(std::string_view text, std::string_view name);
bool RequestHas(std::string_view text, std::string_view name);
// The lines in order as (name, value); lines without "=" are skipped.
std::vector<std::pair<std::string, std::string>> RequestLines(std::string_view text);
// A money value of a request; raises Error "<name>=<text> 不是有效金额." for anything else.
Currency RequestMoney(std::string_view text, std::string_view name);
// An integer of a request, 0 when the line is absent; raises Error for a text that is not one.
int32_t RequestInteger(std::string_view text, std::string_view name);
// Lines joined with CR LF, no break after the last.
std::string ReplyText(const std::vector<std::pair<std::string, std::string>>& lines);

}  // namespace qm::host
