/*
 * Runs the host's modal loops on an event source. Pump handles one event per wait, bounds each
 * wait by the next timer due on the wall clock, and then fires the due timers and processes
 * messages. RunModal pumps until the form's modal step reports its end, and terminates the
 * application when the source closes first.
 */
#include "host/automation/interactive_platform.h"

#include <algorithm>
#include <climits>

#include "host/services/host_log.h"
#include "host/windows/host_windows.h"
#include "platform/toolkit/application.h"

namespace qm::host {

int64_t WallClock::Milliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - start_).count();
}

DateTime WallClock::Now() const { return NowDateTime(); }

bool InteractivePlatform::Pump(const std::function<bool()>& done) {
    ui::Application& app = ui::App();
    while (!done()) {
        if (!source_) return false;
        int64_t due = app.NextTimerDue();
        int timeout = -1;
        // Without a pending timer the wait has no limit. A timer already overdue clamps to 0, so
        // the wait returns at once.
        if (due != INT64_MAX)
            timeout =
                static_cast<int>(std::clamp<int64_t>(due - clock_.Milliseconds(), 0, INT_MAX));
        EventSource::Wait wait = source_->HandleNext(timeout);
        app.FireDueTimers();
        app.ProcessMessages();
        // Once the source is closed no later event can finish the loop, so only the condition's
        // final answer counts.
        if (wait == EventSource::Wait::Closed) return done();
    }
    return true;
}

void InteractivePlatform::RunModal(ui::Form& form) {
    if (OnModal) OnModal(form);
    if (Pump([&] { return form.ModalStep(); })) return;
    // Nobody is left to answer the window: the application ends, and every loop with it.
    ui::App().Terminate();
    form.ForceModalEnd(ui::mr::Cancel);
}

ui::ModalResult InteractivePlatform::ShowMessageBox(const ui::MessageBoxContent& box) {
    return ShowMessageWindow(box);
}

}  // namespace qm::host
