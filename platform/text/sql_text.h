#pragma once
// The one way text enters an SQL statement other than as a parameter.

#include <string>
#include <string_view>

namespace qm {

// The text as an SQL string literal: enclosed in single quotes, each inner single quote
// doubled ("O'Neil" -> "'O''Neil'"). Every statement that pastes a typed or stored text uses it.
std::string QuotedStr(std::string_view text);

}  // namespace qm
