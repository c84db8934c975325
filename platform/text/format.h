#pragma once
// The runtime's Format: fills the directives of a pattern (script texts, messages, device
// requests) from a list of typed arguments.

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/variant.h"

namespace qm {

// Directive: "%" [index ":"] ["-"] [width] ["." precision] type; "%%" is a percent sign.
// Index, width and precision are digits or "*", which takes the next argument (an integer).
// An index moves the argument pointer: later plain directives continue after it.
// Types, either case:
//   d u x    integers (32- or 64-bit); precision = minimum digits, zero-padded ("%.4d" -> 0012);
//            u and x read a negative number as unsigned of its own width; x is upper-case.
//   f n m    floats, currency, date-times (as day numbers); precision = decimals, default 2
//            for f and n, 6 for m; no thousands separator and no currency symbol under the
//            module's fixed settings, so n and m differ from f only in their default decimals.
//   e g      the same arguments; precision = significant digits, default 15. e is always
//            "d.dddE+ddd"; g is the shorter of fixed and scientific, trailing zeros dropped.
//   s        texts; precision = maximum characters; a null gives empty text.
// Width is the minimum length in characters, padded with blanks on the left ("-": right).
// Width, and precision for any type but s, may be at most 100000.
// Halves round away from zero; a float keeps 15 significant digits, currency is exact.
// Raises FormatError "Format '<pattern>' invalid or incompatible with argument" for a malformed
// directive or an argument of another type (an integer for %f or %s, a text for %d, and a null
// for any number directive: a missing number must never become 0 in a statement), and
// "No argument for format '<pattern>'" when the arguments run out. Extra arguments are ignored.
std::string Format(std::string_view pattern, const std::vector<Variant>& args);

}  // namespace qm
