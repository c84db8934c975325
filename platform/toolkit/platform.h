#pragma once
// The seam between the toolkit and whatever shows the windows. The toolkit is headless: it
// keeps every window as components with properties and events. A platform supplies the clock,
// the screen's metrics and input methods, the clipboard, the platform's own message box, and
// the nested loop of a modal window. Tests use ScriptedPlatform (scripted_platform.h); the host
// implements an interactive platform that pumps automation-protocol events.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/datetime.h"
#include "platform/toolkit/geometry.h"
#include "platform/toolkit/messages.h"

namespace qm::ui {

class Form;

// Time as windows and timers see it.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes back. Timers run on it.
    virtual int64_t Milliseconds() const = 0;
    // The workstation's local date and time.
    virtual DateTime Now() const = 0;
};

// Fixed screen metrics: layouts computed from them are the same on every machine.
struct ScreenMetrics {
    int width = 1280;
    int height = 1024;
    Rect work_area{0, 0, 1280, 984};  // the screen without the task bar
    int vscroll_width = 17;           // vertical scroll bar
    int hscroll_height = 17;          // horizontal scroll bar
    int icon_size = 32;
    int small_icon_size = 16;
    int caption_height = 23;
    int frame_width = 4;  // sizeable border
    int dialog_frame_width = 3;
};

// What a message box shows and what can be answered to it.
struct MessageBoxContent {
    std::string text;
    std::string caption;
    std::string detail;
    int flags = 0;  // message-box style number (messages.h, mb::)
    // Button captions with the result each gives, in order; the first is the default.
    std::vector<std::pair<std::string, ModalResult>> buttons;
    Form* form = nullptr;  // the toolkit window that shows it, when it is one

    // The buttons the platform's message box shows for the style number's button set.
    static std::vector<std::pair<std::string, ModalResult>> ButtonsForFlags(int flags);
};

class Platform {
public:
    virtual ~Platform() = default;

    virtual Clock& GetClock() = 0;
    virtual ScreenMetrics Metrics() const { return {}; }
    // Names of the input methods installed on the workstation.
    virtual std::vector<std::string> InputMethods() const { return {}; }
    // Switches the keyboard to the named input method (empty: the default one).
    virtual void ActivateInputMethod(std::string_view name) {}

    // Runs the nested loop of a modal form: returns once form.ModalStep() has answered true.
    // The form is shown and active when this is called; the caller hides it afterwards.
    virtual void RunModal(Form& form) = 0;
    // The platform's own message box; answers the result of the button pressed.
    virtual ModalResult ShowMessageBox(const MessageBoxContent& box) = 0;

    virtual void Beep() {}

    // The clipboard's text; the base keeps it in memory.
    virtual std::string ClipboardText() const { return clipboard_; }
    virtual void SetClipboardText(std::string text) { clipboard_ = std::move(text); }

    // Notices for platforms that mirror windows elsewhere.
    virtual void FormShown(Form& form) {}
    virtual void FormHidden(Form& form) {}

private:
    std::string clipboard_;
};

}  // namespace qm::ui
