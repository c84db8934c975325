// libstdc++'s regex executor trips GCC's false "may be used uninitialized" in optimised builds;
// clang has no such warning.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "platform/toolkit/regex_mask.h"

#include <regex>

#include "platform/text/error.h"

namespace qm::ui {

struct RegexMask::Impl {
    std::regex re;
};

RegexMask::RegexMask(const std::string& mask) : impl_(std::make_unique<Impl>()) {
    try {
        impl_->re = std::regex(mask, std::regex::ECMAScript);
    } catch (const std::regex_error&) {
        throw Error("Invalid mask: " + mask);
    }
}

RegexMask::~RegexMask() = default;

bool RegexMask::Matches(std::string_view text) const {
    return std::regex_match(text.begin(), text.end(), impl_->re);
}

}  // namespace qm::ui
