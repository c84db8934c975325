#pragma once
// The events a session sends its page, numbered, kept for a while so that a stream that
// reconnects (Last-Event-ID) misses nothing, and waited for by the streams.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace qm::web {

struct PageEvent {
    uint64_t seq = 0;
    std::string data;  // one JSON object on one line
};

class EventLog {
public:
    // Keeps at most `max_bytes` of event data (at least the newest event).
    explicit EventLog(size_t max_bytes = 4u << 20) : max_bytes_(max_bytes) {}

    void Publish(std::string data);
    // Ends the log: waiting streams return, later waits return at once.
    void Close();
    bool Closed() const;

    // The events after `seq`, waiting up to `limit` for one when there is none yet. Events
    // dropped from the log are skipped (the page reloads its windows on every answer).
    std::vector<PageEvent> After(uint64_t seq, std::chrono::milliseconds limit);
    // The number of the newest event (0: none yet).
    uint64_t Last() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<PageEvent> events_;
    size_t bytes_ = 0;
    size_t max_bytes_;
    uint64_t last_ = 0;
    bool closed_ = false;
};

}  // namespace qm::web
