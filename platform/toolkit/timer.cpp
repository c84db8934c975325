/*
 * Registers each timer with the current application when built and removes it on destruction if an
 * application still exists; every setter recomputes the due time from the application's clock, and
 * the application calls Tick once that time comes.
 */
#include "platform/toolkit/timer.h"

#include "platform/toolkit/application.h"

namespace qm::ui {

Timer::Timer(Component* owner) : Component(owner) {
    Application::Current().AddTimer(this);
    Restart();
}

Timer::~Timer() {
    if (Application::Exists()) Application::Current().RemoveTimer(this);
}

void Timer::SetInterval(int milliseconds) {
    interval_ = milliseconds;
    Restart();
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
}

void Timer::SetOnTimer(Event<Timer&> handler) {
    OnTimer = std::move(handler);
    Restart();
}

bool Timer::Running() const { return enabled_ && interval_ > 0 && static_cast<bool>(OnTimer); }

void Timer::Restart() { due_at_ = Application::Current().Milliseconds() + interval_; }

void Timer::Tick() {
    // Counts on from the previous due time rather than the clock, so a late tick does not push
    // later ones back.
    due_at_ += interval_;
    OnTimer(*this);
}

Description Timer::Describe() const {
    Description d = BaseDescription();
    d.enabled = enabled_;
    d.Set("interval", std::to_string(interval_));
    return d;
}

}  // namespace qm::ui
