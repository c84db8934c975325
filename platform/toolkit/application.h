#pragma once
// The application object: the root owner of forms, the one UI thread's state. It knows the
// platform, the screen, the forms and which one is active, the stack of modal forms, posted
// messages and forms waiting to be freed, the running timers, and the application-wide
// exception handler. One application exists at a time (Application::Current()).

#include <cstdint>
#include <deque>
#include <exception>
#include <string>
#include <vector>

#include "platform/toolkit/component.h"
#include "platform/toolkit/event.h"
#include "platform/toolkit/messages.h"
#include "platform/toolkit/platform.h"
#include "platform/toolkit/screen.h"

namespace qm::ui {

class Form;
class Timer;
class WinControl;

class Application : public Component {
public:
    // Becomes the current application; raises Error when one exists already.
    explicit Application(Platform& platform);
    ~Application() override;

    // The current application; raises Error when there is none.
    static Application& Current();
    static bool Exists();

    std::string ClassName() const override { return "TApplication"; }
    std::string Kind() const override { return "application"; }

    Platform& GetPlatform() const { return platform_; }
    Screen& GetScreen() { return screen_; }
    DateTime Now() const { return platform_.GetClock().Now(); }
    int64_t Milliseconds() const { return platform_.GetClock().Milliseconds(); }

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    // Resource name of the application's icon.
    const std::string& Icon() const { return icon_; }
    void SetIcon(std::string icon) { icon_ = std::move(icon); }

    // Set once the application is ending; modal loops then end with Cancel.
    bool Terminated() const { return terminated_; }
    void Terminate() { terminated_ = true; }

    // Reports an exception raised by an event handler: a silent Abort shows nothing; otherwise
    // OnException when assigned, else the platform's message box with the message, the
    // application's title and the error icon.
    void HandleException(std::exception_ptr error);
    Event<const std::exception&> OnException;
    // The default display of an error (what HandleException does without OnException).
    void ShowException(const std::exception& error);
    // The platform's message box with the application's title when caption is empty.
    ModalResult MessageBox(const std::string& text, const std::string& caption, int flags);

    // ---- Forms
    const std::vector<Form*>& Forms() const { return forms_; }
    Form* MainForm() const { return main_form_; }
    void SetMainForm(Form* form) { main_form_ = form; }
    // The form that has the keyboard; nullptr when none is shown.
    Form* ActiveForm() const { return active_form_; }
    // The focused control of the active form.
    WinControl* ActiveControl() const;
    // Makes a shown form the active one: the previous one is deactivated, this one activated.
    void ActivateForm(Form* form);
    // The innermost form in ShowModal; nullptr when none.
    Form* TopModal() const { return modal_.empty() ? nullptr : modal_.back(); }
    const std::vector<Form*>& ModalForms() const { return modal_; }

    // ---- Messages
    // Queues a message for target; delivered by ProcessMessages unless target is gone by then.
    void PostMessage(WinControl* target, Message message);
    // Delivers posted messages, frees released forms, then lets the innermost modal form end
    // when its modal result is set. Exceptions of handlers go to HandleException.
    void ProcessMessages();
    bool HasPendingMessages() const { return !posted_.empty() || !released_.empty(); }

    // ---- Timers
    // Raises every timer that is due at the clock's current time, earliest first; a timer
    // that fell behind ticks once per interval it passed. Exceptions go to HandleException.
    void FireDueTimers();
    // The earliest due time of a running timer; INT64_MAX when none runs.
    int64_t NextTimerDue() const;

    // A new window handle number; handles are never reused.
    int64_t NewHandle() { return ++last_handle_; }

private:
    friend class Form;
    friend class Timer;
    friend class WinControl;
    void AddForm(Form* form);
    void RemoveForm(Form* form);
    void PushModal(Form* form) { modal_.push_back(form); }
    void PopModal(Form* form);
    void ReleaseForm(Form* form);
    void AddTimer(Timer* timer);
    void RemoveTimer(Timer* timer);
    void ControlDestroyed(WinControl* control);

    struct Posted {
        WinControl* target;
        Message message;
    };

    Platform& platform_;
    Screen screen_;
    std::string title_;
    std::string icon_;
    bool terminated_ = false;
    std::vector<Form*> forms_;
    Form* main_form_ = nullptr;
    Form* active_form_ = nullptr;
    std::vector<Form*> modal_;
    std::deque<Posted> posted_;
    std::vector<Form*> released_;
    std::vector<Timer*> timers_;
    int64_t last_handle_ = 0x10000;
    bool processing_ = false;
};

// Shorthand for Application::Current().
inline Application& App() { return Application::Current(); }

}  // namespace qm::ui
