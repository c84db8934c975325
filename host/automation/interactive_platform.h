#pragma once
// The platform of the running host: the wall clock, and modal loops that keep handling the
// events of an event source (the automation protocol, a person's commands) until the modal
// window closes. The platform's own message box is a host message window, shown modally, so
// that it is answered like every other window.

#include <chrono>
#include <functional>

#include "platform/toolkit/form.h"
#include "platform/toolkit/platform.h"

namespace qm::host {

// Where the host's loops take their events from.
class EventSource {
public:
    enum class Wait { Handled, TimedOut, Closed };
    virtual ~EventSource() = default;
    // Waits at most `timeout_ms` (negative: without limit) for one event and handles it.
    // Closed: no event will come any more.
    virtual Wait HandleNext(int timeout_ms) = 0;
};

class WallClock : public ui::Clock {
public:
    int64_t Milliseconds() const override;
    DateTime Now() const override;

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class InteractivePlatform : public ui::Platform {
public:
    ui::Clock& GetClock() override { return clock_; }

    // The source every loop pumps; must be set before a window is shown modally.
    void SetEventSource(EventSource* source) { source_ = source; }
    // Told when a window starts its modal loop.
    std::function<void(const ui::Form&)> OnModal;

    // Handles events until `done` answers true (checked before each wait) and runs the timers
    // that fall due meanwhile. Answers false when the source closed first.
    bool Pump(const std::function<bool()>& done);

    // Pumps until the form's modal loop is over. When the source closes first, the
    // application is terminated and the form ends with Cancel.
    void RunModal(ui::Form& form) override;
    // Shows a host message window modally and answers the button pressed.
    ui::ModalResult ShowMessageBox(const ui::MessageBoxContent& box) override;

private:
    WallClock clock_;
    EventSource* source_ = nullptr;
};

}  // namespace qm::host
