/*
 * Runs one desk's host child and funnels what it says into the session's event log. StartHost
 * replaces a finished child with a new one whose output lines and exit status become events, Relay
 * writes page messages to the current child, and End stops the child once and closes the log.
 * child_mutex_ guards child_, while ended_ and last_activity_ are atomics read without it.
 */
#include "web/desk_session.h"

#include <nlohmann/json.hpp>

namespace qm::web {

namespace {

// Builds a one-line JSON state event; a negative status is left out, so "running" carries none.
std::string HostStateEvent(const char* state, int status) {
    nlohmann::json j = {{"event", "host"}, {"state", state}};
    if (status >= 0) j["status"] = status;
    return j.dump();
}

}  // namespace

DeskSession::DeskSession(std::string token, std::string csrf, DeskUser user,
                         ChildCommand command)
    : token_(std::move(token)),
      csrf_(std::move(csrf)),
      user_(std::move(user)),
      command_(std::move(command)),
      last_activity_(Clock::now().time_since_epoch().count()) {}

DeskSession::~DeskSession() { End(); }

void DeskSession::StartHost() {
    std::lock_guard lock(child_mutex_);
    if (ended_) throw std::runtime_error("the session has ended");
    if (child_ && child_->Running()) return;
    if (child_) child_->Stop();  // reaps the reader of the child that ended
    child_ = std::make_shared<HostChild>(
        command_, [this](std::string line) { events_.Publish(std::move(line)); },
        [this](int status) { events_.Publish(HostStateEvent("exited", status)); });
    events_.Publish(HostStateEvent("running", -1));
}

bool DeskSession::HostRunning() const {
    std::lock_guard lock(child_mutex_);
    return child_ && child_->Running();
}

pid_t DeskSession::HostPid() const {
    std::lock_guard lock(child_mutex_);
    return child_ && child_->Running() ? child_->Pid() : -1;
}

// Copies the pointer under the lock and sends outside it, so the child stays alive for the send
// even if End takes it meanwhile.
bool DeskSession::Relay(const std::string& line) {
    std::shared_ptr<HostChild> child;
    {
        std::lock_guard lock(child_mutex_);
        child = child_;
    }
    return child && child->Send(line);
}

std::chrono::steady_clock::duration DeskSession::Idle() const {
    return Clock::now() - Clock::time_point(Clock::duration(last_activity_.load()));
}

void DeskSession::End() {
    // Only the first call passes; the destructor's call after an explicit End does nothing.
    if (ended_.exchange(true)) return;
    std::shared_ptr<HostChild> child;
    {
        std::lock_guard lock(child_mutex_);
        child = std::move(child_);
    }
    if (child) child->Stop();
    events_.Close();
}

}  // namespace qm::web
