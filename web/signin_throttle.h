#pragma once
// Failed sign-ins slow the next attempts: per user code and per client address, the first two
// failures cost nothing, each further one doubles the wait before the next attempt is heard
// (1 s, 2 s, 4 s ... at most 5 minutes). A success clears the user's and the address's count.
// Entries are forgotten a quarter of an hour after their last failure.

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace qm::web {

class SigninThrottle {
public:
    using Clock = std::chrono::steady_clock;

    // How long the caller must still wait before an attempt for this user from this address
    // is heard; zero when it may go on.
    std::chrono::seconds Wait(const std::string& user, const std::string& address,
                              Clock::time_point now = Clock::now());
    void Failed(const std::string& user, const std::string& address,
                Clock::time_point now = Clock::now());
    void Succeeded(const std::string& user, const std::string& address);

private:
    struct Entry {
        int failures = 0;
        Clock::time_point last;
    };
    static Clock::duration Delay(int failures);
    void Forget(Clock::time_point now);

    std::mutex mutex_;
    std::map<std::string, Entry> entries_;  // "u:<code>" and "a:<address>"
};

}  // namespace qm::web
