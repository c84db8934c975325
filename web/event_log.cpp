/*
 * A bounded, numbered event buffer shared by a session's publishers and its waiting streams; one
 * mutex guards all state, and a condition variable wakes waiters on publish or close.
 */
#include "web/event_log.h"

namespace qm::web {

void EventLog::Publish(std::string data) {
    {
        std::lock_guard lock(mutex_);
        bytes_ += data.size();
        events_.push_back({++last_, std::move(data)});
        // Drops the oldest events while over budget, but never the newest: with 10 bytes allowed
        // and two 6-byte events, the first goes.
        while (events_.size() > 1 && bytes_ > max_bytes_) {
            bytes_ -= events_.front().data.size();
            events_.pop_front();
        }
    }
    cv_.notify_all();
}

void EventLog::Close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    cv_.notify_all();
}

bool EventLog::Closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

uint64_t EventLog::Last() const {
    std::lock_guard lock(mutex_);
    return last_;
}

std::vector<PageEvent> EventLog::After(uint64_t seq, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, limit, [&] { return closed_ || last_ > seq; });
    // Numbers follow one another: the first event after `seq` is found without a walk.
    std::vector<PageEvent> out;
    if (events_.empty()) return out;
    uint64_t front = events_.front().seq;
    // With events 5 to 9 kept and seq 7, first is 3 (event 8); a seq below 5 returns every kept
    // event, skipping the dropped ones.
    size_t first = seq < front ? 0 : static_cast<size_t>(seq - front + 1);
    for (size_t i = first; i < events_.size(); ++i) out.push_back(events_[i]);
    return out;
}

}  // namespace qm::web
