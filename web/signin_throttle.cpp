/*
 * Counts failed sign-ins under two keys in one mutex-guarded map, one per user code and one per
 * client address. Failed prunes stale entries and then bumps both counts, Wait reports the longer
 * remaining delay of the two, and Succeeded drops both.
 */
#include "web/signin_throttle.h"

#include <algorithm>

#include "platform/text/strings.h"

namespace qm::web {

namespace {

constexpr auto kForgetAfter = std::chrono::minutes(15);
constexpr auto kLongestDelay = std::chrono::minutes(5);
// Bounds the table when many codes or addresses fail at once; the oldest are forgotten first.
constexpr size_t kMaxEntries = 100000;

// Trimmed and lowercased, so " Ann" and "ann" share one count; the prefixes keep user and address
// keys apart.
std::string UserKey(const std::string& user) { return "u:" + AsciiLower(Trim(user)); }
std::string AddressKey(const std::string& address) { return "a:" + address; }

}  // namespace

SigninThrottle::Clock::duration SigninThrottle::Delay(int failures) {
    if (failures < 3) return Clock::duration::zero();
    // Capping the shift at 16 keeps it from overflowing; for example, 4 failures give 1 << 1 = 2
    // s, and 12 failures give 512 s, cut to 300 s.
    int doublings = std::min(failures - 3, 16);
    return std::min<Clock::duration>(std::chrono::seconds(1) * (1 << doublings), kLongestDelay);
}

std::chrono::seconds SigninThrottle::Wait(const std::string& user, const std::string& address,
                                          Clock::time_point now) {
    std::lock_guard lock(mutex_);
    Clock::duration wait = Clock::duration::zero();
    for (const std::string& key : {UserKey(user), AddressKey(address)}) {
        auto it = entries_.find(key);
        if (it == entries_.end()) continue;
        Clock::time_point open = it->second.last + Delay(it->second.failures);
        if (open > now) wait = std::max(wait, open - now);
    }
    // Rounds up, so 1.2 s left is reported as 2 s and a retry never comes early.
    return std::chrono::ceil<std::chrono::seconds>(wait);
}

void SigninThrottle::Failed(const std::string& user, const std::string& address,
                            Clock::time_point now) {
    std::lock_guard lock(mutex_);
    Forget(now);
    for (const std::string& key : {UserKey(user), AddressKey(address)}) {
        // An unknown key starts at zero failures, so its first failure counts as one.
        Entry& e = entries_[key];
        ++e.failures;
        e.last = now;
    }
}

void SigninThrottle::Succeeded(const std::string& user, const std::string& address) {
    std::lock_guard lock(mutex_);
    entries_.erase(UserKey(user));
    entries_.erase(AddressKey(address));
}

void SigninThrottle::Forget(Clock::time_point now) {
    std::erase_if(entries_, [&](const auto& kv) { return now - kv.second.last > kForgetAfter; });
    // Evicts by linear scan for the oldest failure until the map is below the bound.
    while (entries_.size() >= kMaxEntries) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(), [](const auto& a,
                                                                             const auto& b) {
            return a.second.last < b.second.last;
        });
        entries_.erase(oldest);
    }
}

}  // namespace qm::web
