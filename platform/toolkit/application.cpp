/*
 * Keeps the one application instance in a file-level pointer and does the UI loop's bookkeeping.
 * Forms register, activate and leave through private calls, and ActivateForm reorders forms_ so
 * its order is the stacking order. ProcessMessages delivers queued messages, frees released forms
 * and steps the innermost modal form, while FireDueTimers runs due timers one at a time. Handlers
 * called from the queue or a timer report exceptions through HandleException, so one failure does
 * not stop the rest.
 */
#include "platform/toolkit/application.h"

#include <algorithm>
#include <climits>

#include "platform/toolkit/form.h"
#include "platform/toolkit/timer.h"

namespace qm::ui {
namespace {
// Set by the constructor and cleared by the destructor; Current and Exists read only this.
Application* g_current = nullptr;

template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}
}  // namespace

Application::Application(Platform& platform)
    : Component(nullptr), platform_(platform), screen_(platform) {
    // Raised before g_current is touched, so the existing application stays current.
    if (g_current) throw Error("An application exists already");
    g_current = this;
}

Application::~Application() {
    // Forms and other owned components go while the application is still current.
    while (!Components().empty()) delete Components().back();
    g_current = nullptr;
}

Application& Application::Current() {
    if (!g_current) throw Error("No application has been created");
    return *g_current;
}

bool Application::Exists() { return g_current != nullptr; }

// Abort is caught before std::exception so it stays silent whatever it derives from; anything that
// is no std::exception is reported as an Error reading "Unknown error".
void Application::HandleException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Abort&) {
        // A silent abort ends the handler without a message.
    } catch (const std::exception& e) {
        if (OnException)
            OnException(e);
        else
            ShowException(e);
    } catch (...) {
        Error unknown("Unknown error");
        if (OnException)
            OnException(unknown);
        else
            ShowException(unknown);
    }
}

void Application::ShowException(const std::exception& error) {
    std::string text;
    if (auto* e = dynamic_cast<const Error*>(&error))
        text = e->Message();
    else
        text = error.what();
    MessageBox(text, title_, mb::IconError);
}

ModalResult Application::MessageBox(const std::string& text, const std::string& caption,
                                    int flags) {
    MessageBoxContent box;
    box.text = text;
    box.caption = caption.empty() ? title_ : caption;
    box.flags = flags;
    box.buttons = MessageBoxContent::ButtonsForFlags(flags);
    return platform_.ShowMessageBox(box);
}

WinControl* Application::ActiveControl() const {
    return active_form_ ? active_form_->ActiveControl() : nullptr;
}

void Application::AddForm(Form* form) { forms_.push_back(form); }

void Application::RemoveForm(Form* form) {
    EraseValue(forms_, form);
    EraseValue(modal_, form);
    EraseValue(released_, form);
    if (main_form_ == form) main_form_ = nullptr;
    if (active_form_ == form) active_form_ = nullptr;
}

void Application::ActivateForm(Form* form) {
    if (form == active_form_) return;
    Form* old = active_form_;
    active_form_ = form;
    if (form) {
        // The activation order doubles as the stacking order: last activated is on top.
        EraseValue(forms_, form);
        forms_.push_back(form);
    }
    // The old form hears its deactivation first; its handler may activate another form, so the new
    // one is told only while it is still active.
    if (old) old->Perform(msgs::Activate, 0);
    if (form && active_form_ == form) form->Perform(msgs::Activate, 1);
}

void Application::PopModal(Form* form) { EraseValue(modal_, form); }

void Application::ReleaseForm(Form* form) {
    if (std::find(released_.begin(), released_.end(), form) == released_.end())
        released_.push_back(form);
}

void Application::PostMessage(WinControl* target, Message message) {
    if (target) posted_.push_back(Posted{target, message});
}

// Drops every queued message for a control that is going, so ProcessMessages never calls into it.
void Application::ControlDestroyed(WinControl* control) {
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(),
                                 [control](const Posted& p) { return p.target == control; }),
                  posted_.end());
}

void Application::ProcessMessages() {
    // Messages posted by a handler during this loop are delivered in the same call, since it runs
    // until the queue is empty.
    while (!posted_.empty()) {
        Posted p = posted_.front();
        posted_.pop_front();
        try {
            p.target->WndProc(p.message);
        } catch (...) {
            HandleException(std::current_exception());
        }
    }
    // A released form goes once no modal loop of its own is running.
    std::vector<Form*> pending = released_;
    // Walks a copy because each freed form is erased from released_ here; a form still in its
    // modal loop stays listed for a later call.
    for (Form* f : pending) {
        if (!f->Modal()) {
            EraseValue(released_, f);
            delete f;
        }
    }
    if (Form* top = TopModal()) top->ModalStep();
}

void Application::AddTimer(Timer* timer) { timers_.push_back(timer); }
void Application::RemoveTimer(Timer* timer) { EraseValue(timers_, timer); }

int64_t Application::NextTimerDue() const {
    int64_t due = INT64_MAX;
    for (Timer* t : timers_) {
        if (t->Running()) due = std::min(due, t->DueAt());
    }
    return due;
}

void Application::FireDueTimers() {
    // The time is read once, so a timer whose due time stays at or before this moment fires again
    // in this call, while one moved past it waits.
    const int64_t now = Milliseconds();
    while (true) {
        Timer* next = nullptr;
        for (Timer* t : timers_) {
            // The earliest due timer is taken; on equal due times the strict comparison keeps the
            // one listed first, so two timers due at 100 fire in timers_ order.
            if (t->Running() && t->DueAt() <= now && (!next || t->DueAt() < next->DueAt()))
                next = t;
        }
        if (!next) break;
        try {
            next->Tick();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }
}

std::vector<std::pair<std::string, ModalResult>> MessageBoxContent::ButtonsForFlags(int flags) {
    // Only the low four bits choose the buttons; any value not listed gives a single OK button
    // answering mr::Ok.
    switch (flags & 0x0F) {
        case mb::OkCancel:
            return {{"OK", mr::Ok}, {"Cancel", mr::Cancel}};
        case mb::AbortRetryIgnore:
            return {{"Abort", mr::Abort}, {"Retry", mr::Retry}, {"Ignore", mr::Ignore}};
        case mb::YesNoCancel:
            return {{"Yes", mr::Yes}, {"No", mr::No}, {"Cancel", mr::Cancel}};
        case mb::YesNo:
            return {{"Yes", mr::Yes}, {"No", mr::No}};
        case mb::RetryCancel:
            return {{"Retry", mr::Retry}, {"Cancel", mr::Cancel}};
        default:
            return {{"OK", mr::Ok}};
    }
}

}  // namespace qm::ui
