// libstdc++'s regex executor trips GCC's false "may be used uninitialized" in optimised builds;
// clang has no such warning.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "platform/toolkit/regex_mask.h"

#include <map>
#include <mutex>
#include <regex>

#include "platform/text/error.h"

namespace qm::ui {
namespace {

// Compiling an expression costs far more than matching it, and a window builds the same masks
// each time it opens: compiled expressions are shared by their text. A compiled std::regex is
// only read while matching, so sharing it between threads is safe. The cache is bounded; masks
// beyond it are compiled for their editor alone.
constexpr size_t kMaxCachedMasks = 512;

std::shared_ptr<const std::regex> Compile(const std::string& mask) {
    static std::mutex guard;
    static std::map<std::string, std::shared_ptr<const std::regex>, std::less<>> compiled;
    {
        std::lock_guard lock(guard);
        if (auto found = compiled.find(mask); found != compiled.end()) return found->second;
    }
    std::shared_ptr<const std::regex> re;
    try {
        re = std::make_shared<const std::regex>(mask, std::regex::ECMAScript);
    } catch (const std::regex_error&) {
        throw Error("Invalid mask: " + mask);
    }
    std::lock_guard lock(guard);
    if (compiled.size() < kMaxCachedMasks) compiled.emplace(mask, re);
    return re;
}

}  // namespace

struct RegexMask::Impl {
    std::shared_ptr<const std::regex> re;
};

RegexMask::RegexMask(const std::string& mask) : impl_(std::make_unique<Impl>()) {
    impl_->re = Compile(mask);
}

RegexMask::~RegexMask() = default;

bool RegexMask::Matches(std::string_view text) const {
    return std::regex_match(text.begin(), text.end(), *impl_->re);
}

}  // namespace qm::ui
