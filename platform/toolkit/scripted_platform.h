#pragma once
// The platform of tests: a virtual clock that moves only when the test says so, fixed screen
// metrics, and modal windows and message boxes answered by handlers the test registered.
// A modal form or message box nobody expected, a handler that leaves its form open, or an
// expected message that differs from the one shown is reported to the failure handler (the
// test driver makes it a test failure) and answered safely (Cancel, else No, else the only
// button), so the code under test goes on without doing what nobody asked for.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit/platform.h"

namespace qm::ui {

class VirtualClock : public Clock {
public:
    // The clock starts at `start` (wall time) and 0 milliseconds.
    explicit VirtualClock(DateTime start = DateTime::FromDateTime(2024, 3, 8, 9, 0, 0));
    int64_t Milliseconds() const override { return ms_; }
    DateTime Now() const override;
    // Moves the clock without firing timers (ScriptedPlatform::AdvanceClock fires them).
    void SetMilliseconds(int64_t ms);
    // Sets the wall time; the milliseconds go on from where they are.
    void SetNow(DateTime now);

private:
    DateTime start_;
    int64_t start_ms_ = 0;
    int64_t ms_ = 0;
};

class ScriptedPlatform : public Platform {
public:
    using ModalHandler = std::function<void(Form&)>;
    using MessageHandler = std::function<ModalResult(const MessageBoxContent&)>;
    using FailureHandler = std::function<void(const std::string&)>;

    ScriptedPlatform();
    ~ScriptedPlatform() override;

    Clock& GetClock() override { return clock_; }
    VirtualClock& GetVirtualClock() { return clock_; }
    // Moves the clock forward, firing every timer when it falls due (in time order) and
    // processing posted messages after each tick.
    void AdvanceClock(int64_t milliseconds);

    ScreenMetrics Metrics() const override { return metrics_; }
    void SetMetrics(const ScreenMetrics& metrics) { metrics_ = metrics; }
    std::vector<std::string> InputMethods() const override { return imes_; }
    void SetInputMethods(std::vector<std::string> imes) { imes_ = std::move(imes); }
    void ActivateInputMethod(std::string_view name) override { active_ime_ = std::string(name); }
    const std::string& ActiveInputMethod() const { return active_ime_; }
    void Beep() override { ++beeps_; }
    int Beeps() const { return beeps_; }

    // ---- Modal forms. A handler is chosen by the form's name or class name, the latest
    // registration first. It runs while the form is shown modally and must end it (set a modal
    // result the close query accepts, click its OK button ...).
    void OnModal(std::string form, ModalHandler handler);
    // A handler for the next appearance only.
    void OnModalOnce(std::string form, ModalHandler handler);
    void RemoveModalHandlers(const std::string& form);

    // ---- Message boxes (the platform's, and forms that are message boxes). Expected messages
    // are answered in order; a message with no expectation left goes to the message handler,
    // and without one it is a failure.
    void ExpectMessage(std::string text, ModalResult answer = mr::Ok);
    void SetMessageHandler(MessageHandler handler) { message_handler_ = std::move(handler); }
    // Every message box shown, in order.
    const std::vector<MessageBoxContent>& Messages() const { return messages_; }
    void ClearMessages() { messages_.clear(); }

    // Where failures go; the default raises qm::Error.
    void SetFailureHandler(FailureHandler handler) { failure_ = std::move(handler); }
    // Reports what was expected and never happened: once-only handlers never used and expected
    // messages never shown. Clears them.
    void VerifyExpectations();

    void RunModal(Form& form) override;
    ModalResult ShowMessageBox(const MessageBoxContent& box) override;

private:
    struct Handler {
        std::string form;
        ModalHandler handler;
        bool once = false;
    };
    struct Expected {
        std::string text;
        ModalResult answer;
    };
    ModalResult Answer(const MessageBoxContent& box);
    void Fail(const std::string& what);
    void EndLeftOpen(Form& form, const std::string& why);

    VirtualClock clock_;
    ScreenMetrics metrics_;
    std::vector<std::string> imes_;
    std::string active_ime_;
    int beeps_ = 0;
    std::vector<Handler> handlers_;
    std::deque<Expected> expected_;
    MessageHandler message_handler_;
    std::vector<MessageBoxContent> messages_;
    FailureHandler failure_;
};

}  // namespace qm::ui
