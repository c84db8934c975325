// libstdc++'s regex executor trips a false "may be used uninitialized" in optimised builds.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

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
