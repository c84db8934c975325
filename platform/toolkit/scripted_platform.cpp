/*
 * Implements the test platform: a virtual clock that only moves forward, and a ScriptedPlatform
 * that answers modal forms and message boxes from handlers and expectations registered beforehand.
 * AdvanceClock steps the clock from one due timer to the next, so each timer fires at its own
 * time. Message boxes are checked against the queued expected texts in order, then passed to a
 * message handler, else reported as failures. Modal forms go to the newest handler matching their
 * name or class. Each mismatch goes through Fail, which reports to a failure callback or throws,
 * and the form is still ended.
 */
#include "platform/toolkit/scripted_platform.h"

#include <algorithm>

#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"

namespace qm::ui {
namespace {
constexpr double kMsPerDay = 86400000.0;

std::string FormLabel(const Form& form) {
    std::string label = form.ClassName();
    if (!form.Name().empty()) label += " " + form.Name();
    return label + " \"" + form.Caption() + "\"";
}
}  // namespace

// ---- VirtualClock

VirtualClock::VirtualClock(DateTime start) : start_(start) {}

// Now is the start date plus the milliseconds since SetNow as a fraction of a day: 43200000 ms
// adds 0.5.
DateTime VirtualClock::Now() const {
    return DateTime(start_.Value() + static_cast<double>(ms_ - start_ms_) / kMsPerDay);
}

// Never goes back: setting 500 after 1000 keeps 1000.
void VirtualClock::SetMilliseconds(int64_t ms) { ms_ = std::max(ms_, ms); }

void VirtualClock::SetNow(DateTime now) {
    start_ = now;
    // Recording the current count makes Now count from the new date without moving Milliseconds,
    // which timers run on.
    start_ms_ = ms_;
}

// ---- ScriptedPlatform

ScriptedPlatform::ScriptedPlatform() = default;
ScriptedPlatform::~ScriptedPlatform() = default;

void ScriptedPlatform::AdvanceClock(int64_t milliseconds) {
    // Negative steps count as zero. Each timer due by the target fires with the clock at its due
    // time, followed by message processing, so timers started by those handlers within the step
    // fire too.
    const int64_t target = clock_.Milliseconds() + std::max<int64_t>(0, milliseconds);
    if (Application::Exists()) {
        Application& app = Application::Current();
        while (true) {
            int64_t due = app.NextTimerDue();
            if (due > target) break;
            clock_.SetMilliseconds(due);
            app.FireDueTimers();
            app.ProcessMessages();
        }
    }
    clock_.SetMilliseconds(target);
}

void ScriptedPlatform::OnModal(std::string form, ModalHandler handler) {
    handlers_.push_back(Handler{std::move(form), std::move(handler), false});
}

void ScriptedPlatform::OnModalOnce(std::string form, ModalHandler handler) {
    handlers_.push_back(Handler{std::move(form), std::move(handler), true});
}

void ScriptedPlatform::RemoveModalHandlers(const std::string& form) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [&](const Handler& h) { return SameText(h.form, form); }),
                    handlers_.end());
}

void ScriptedPlatform::ExpectMessage(std::string text, ModalResult answer) {
    expected_.push_back(Expected{std::move(text), answer});
}

void ScriptedPlatform::Fail(const std::string& what) {
    if (failure_)
        failure_(what);
    else
        throw Error(what);
}

void ScriptedPlatform::VerifyExpectations() {
    std::vector<std::string> missing;
    for (const Handler& h : handlers_) {
        // Only once-handlers that never ran are reported; a standing OnModal handler need not be
        // used.
        if (h.once) missing.push_back("expected modal form " + h.form + " never appeared");
    }
    for (const Expected& e : expected_)
        missing.push_back("expected message never shown: " + e.text);
    // Everything is cleared before any failure is reported, so a throwing Fail still leaves no
    // stale expectations.
    handlers_.erase(
        std::remove_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return h.once; }),
        handlers_.end());
    expected_.clear();
    for (const std::string& m : missing) Fail(m);
}

ModalResult ScriptedPlatform::Answer(const MessageBoxContent& box) {
    messages_.push_back(box);
    // An answer nobody gave is the safe one: Cancel, else No, else the only way out.
    auto fallback = [&] {
        // With Yes, No and Cancel buttons the fallback is Cancel; with Yes and No it is No; with
        // only OK it is OK.
        for (ModalResult safe : {mr::Cancel, mr::No}) {
            for (const auto& [caption, result] : box.buttons) {
                if (result == safe) return result;
            }
        }
        return box.buttons.empty() ? mr::Cancel : box.buttons.front().second;
    };
    if (!expected_.empty()) {
        Expected e = expected_.front();
        expected_.pop_front();
        // A mismatched expectation is still consumed; when Fail does not throw, the box gets the
        // fallback answer instead of the expected one.
        if (e.text != box.text) {
            Fail("expected message \"" + e.text + "\" but \"" + box.text + "\" was shown");
            return fallback();
        }
        return e.answer;
    }
    if (message_handler_) return message_handler_(box);
    Fail("unexpected message box: \"" + box.text + "\" (caption \"" + box.caption + "\")");
    return fallback();
}

ModalResult ScriptedPlatform::ShowMessageBox(const MessageBoxContent& box) { return Answer(box); }

void ScriptedPlatform::EndLeftOpen(Form& form, const std::string& why) {
    Fail(why);
    form.SetModalResult(mr::Cancel);
    // Cancel is set first; a form whose modal step still does not finish is then forced to end
    // with Cancel.
    if (!form.ModalStep()) form.ForceModalEnd(mr::Cancel);
}

void ScriptedPlatform::RunModal(Form& form) {
    // A form presenting itself as a message box is answered like ShowMessageBox, with the box
    // pointing back at the form.
    if (auto box = form.AsMessageBox()) {
        box->form = &form;
        form.SetModalResult(Answer(*box));
        if (!form.ModalStep()) form.ForceModalEnd(mr::Cancel);
        return;
    }
    // Searched from the newest registration back, so a later handler for the same form overrides
    // an earlier one; matching ignores case via SameText.
    auto it = std::find_if(handlers_.rbegin(), handlers_.rend(), [&](const Handler& h) {
        return SameText(h.form, form.Name()) || SameText(h.form, form.ClassName());
    });
    if (it == handlers_.rend()) {
        EndLeftOpen(form, "unexpected modal form " + FormLabel(form));
        return;
    }
    ModalHandler handler = it->handler;
    // The handler was copied first so a once-handler can be erased before it runs; a nested modal
    // form inside it cannot match it again.
    if (it->once) handlers_.erase(std::next(it).base());
    try {
        handler(form);
    } catch (const std::exception& e) {
        EndLeftOpen(form, "the handler of modal form " + FormLabel(form) + " raised: " + e.what());
        return;
    }
    // The handler must end the form itself, for instance by setting a modal result; otherwise it
    // is a failure.
    if (!form.ModalStep())
        EndLeftOpen(form, "modal form " + FormLabel(form) + " was left open by its handler");
}

}  // namespace qm::ui
