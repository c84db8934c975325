#pragma once
// A timer component: while enabled, with a positive interval and a handler, it raises OnTimer
// every Interval milliseconds of the platform's clock. Ticks are delivered by the application
// (Application::FireDueTimers), which the platform calls as its clock advances.

#include <cstdint>

#include "platform/toolkit/component.h"
#include "platform/toolkit/event.h"

namespace qm::ui {

class Timer : public Component {
public:
    explicit Timer(Component* owner);
    ~Timer() override;

    std::string ClassName() const override { return "TTimer"; }
    std::string Kind() const override { return "timer"; }

    int Interval() const { return interval_; }
    // Restarts the count from now.
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    // Enabling starts the count from now.
    void SetEnabled(bool enabled);

    // Whether the timer is counting (enabled, positive interval, handler assigned).
    bool Running() const;
    // Clock time of the next tick; meaningful only while running.
    int64_t DueAt() const { return due_at_; }

    Event<Timer&> OnTimer;
    // Assigns the handler and restarts the count (assigning OnTimer directly does not restart).
    void SetOnTimer(Event<Timer&> handler);

    Description Describe() const override;

private:
    friend class Application;
    void Restart();
    void Tick();  // called by the application when due

    int interval_ = 1000;
    bool enabled_ = true;
    int64_t due_at_ = 0;
};

}  // namespace qm::ui
