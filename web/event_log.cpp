#include "web/event_log.h"

namespace qm::web {

void EventLog::Publish(std::string data) {
    {
        std::lock_guard lock(mutex_);
        bytes_ += data.size();
        events_.push_back({++last_, std::move(data)});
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
    std::vector<PageEvent> out;
    for (const PageEvent& e : events_)
        if (e.seq > seq) out.push_back(e);
    return out;
}

}  // namespace qm::web
