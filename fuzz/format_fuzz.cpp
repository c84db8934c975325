// Format with a pattern and arguments from the input. The first line is the pattern, each
// further line one argument in the notation of the format cases: i:<int32> l:<int64> f:<double>
// c:<money> t:<day number> b:<true|false> s:<text> y:<bytes> or null. A line that names no
// value ("i:x") gives no argument. A malformed directive or a mismatched argument must end in
// FormatError, never in a crash or an unbounded text.

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/error.h"
#include "platform/text/format.h"

namespace {

using qm::Variant;

template <class T>
bool ReadNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// strtod also reads "nan", "inf" and hexadecimal floats, which the directives must survive.
bool ReadDouble(std::string_view text, double& out) {
    std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    return !copy.empty() && end == copy.c_str() + copy.size();
}

bool ReadArgument(std::string_view line, std::vector<Variant>& args) {
    if (line == "null") {
        args.emplace_back();
        return true;
    }
    if (line.size() < 2 || line[1] != ':') return false;
    const std::string_view value = line.substr(2);
    switch (line[0]) {
        case 'i': {
            int32_t v = 0;
            if (!ReadNumber(value, v)) return false;
            args.emplace_back(v);
            return true;
        }
        case 'l': {
            int64_t v = 0;
            if (!ReadNumber(value, v)) return false;
            args.emplace_back(v);
            return true;
        }
        case 'f': {
            double v = 0;
            if (!ReadDouble(value, v)) return false;
            args.emplace_back(v);
            return true;
        }
        case 'c': {
            std::optional<qm::Currency> money = qm::Currency::TryParse(value);
            if (!money) return false;
            args.emplace_back(*money);
            return true;
        }
        case 't': {
            double v = 0;
            if (!ReadDouble(value, v)) return false;
            args.emplace_back(qm::DateTime(v));
            return true;
        }
        case 'b':
            args.emplace_back(value == "true");
            return true;
        case 's':
            args.emplace_back(value);
            return true;
        case 'y':
            args.emplace_back(qm::ByteString(value.begin(), value.end()));
            return true;
        default:
            return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t first_break = input.find('\n');
    const std::string_view pattern = input.substr(0, first_break);
    std::vector<Variant> args;
    for (size_t pos = first_break; pos != std::string_view::npos && args.size() < 64;) {
        const size_t start = pos + 1;
        pos = input.find('\n', start);
        ReadArgument(input.substr(start, pos == std::string_view::npos ? pos : pos - start), args);
    }
    try {
        qm::Format(pattern, args);
    } catch (const qm::FormatError&) {
    }
    return 0;
}
