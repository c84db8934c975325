#pragma once
// A signed-in desk: its user, its tokens, its host child and the events for its page. A
// session sees and drives only its own child.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "web/event_log.h"
#include "web/host_child.h"

namespace qm::web {

struct DeskUser {
    int32_t id = 0;
    std::string code;
    std::string name;
};

class DeskSession {
public:
    // `command` starts the session's host (its arguments already name the user).
    DeskSession(std::string token, std::string csrf, DeskUser user, ChildCommand command);
    ~DeskSession();
    DeskSession(const DeskSession&) = delete;
    DeskSession& operator=(const DeskSession&) = delete;

    const std::string& Token() const { return token_; }
    const std::string& Csrf() const { return csrf_; }
    const DeskUser& User() const { return user_; }
    EventLog& Events() { return events_; }

    // Starts the host unless it runs; raises std::runtime_error when it cannot be started.
    void StartHost();
    bool HostRunning() const;
    // The child's process id, -1 when none runs.
    pid_t HostPid() const;
    // Writes a message line to the host; false when no host runs.
    bool Relay(const std::string& line);

    // A person acted: the idle clock starts again.
    void Touch() { last_activity_ = Clock::now().time_since_epoch().count(); }
    std::chrono::steady_clock::duration Idle() const;

    // Ends the host cleanly and closes the event log; idempotent.
    void End();
    bool Ended() const { return ended_; }

private:
    using Clock = std::chrono::steady_clock;

    const std::string token_;
    const std::string csrf_;
    const DeskUser user_;
    const ChildCommand command_;
    EventLog events_;
    mutable std::mutex child_mutex_;
    std::shared_ptr<HostChild> child_;
    std::atomic<Clock::rep> last_activity_;
    std::atomic<bool> ended_{false};
};

}  // namespace qm::web
