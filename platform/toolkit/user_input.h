#pragma once
// What a person does to the windows, as operations on the component tree: press keys, click,
// double-click, focus, type into an editor and leave it. Each operation checks that a person
// could do it (the control is shown, enabled and on a form that takes input; otherwise it
// raises Error saying why), delivers it as the platform would, hands an exception raised by an
// event handler to the application (as the message loop does), and then lets pending work run
// (posted messages, released forms, the end of a modal loop). The test driver and the host's
// automation protocol both act through this.

#include <string>
#include <string_view>

#include "platform/toolkit/application.h"
#include "platform/toolkit/keys.h"

namespace qm::ui {

class Action;
class BarEdit;
class BarItem;
class Component;
class Control;
class Editor;
class Form;
class MenuItem;
class WinControl;

class UserInput {
public:
    explicit UserInput(Application& app) : app_(app) {}

    // ---- Keys: to the focused control of the active form.
    void PressKey(Key key, ShiftState shift = shift::None);
    // "Enter", "Esc", "Tab", "Shift+Tab", "F5", "Ctrl+N".
    void PressKey(std::string_view keys_text);
    // Types characters as key presses (KeyPress events) into the focused control.
    void TypeChars(std::string_view text);

    // ---- Pointer
    // Clicks an action (executes it as its button would), a control, a menu item or a bar
    // item. Raises Error when it could not be clicked (hidden, disabled, behind a modal form).
    void Click(Component& target);
    void DoubleClick(Control& control);

    // ---- Focus
    // Moves the focus to a control, activating its form; answers false when the control that
    // had the focus refused to leave (its validation failed).
    bool Focus(WinControl& control);
    // Moves the focus on as Tab does; answers whether it left the control it was on.
    bool Tab(bool forward = true);

    // ---- Typing
    // Focuses the editor and replaces its text, as typing does (validation waits for leaving).
    void Type(Editor& editor, std::string_view text);
    // Types into a tool-bar edit box (its change event runs).
    void Type(BarEdit& edit, std::string_view text);
    // Presses a key inside a tool-bar edit box.
    void PressKey(BarEdit& edit, Key key, ShiftState shift = shift::None);
    // Leaves a tool-bar edit box (its exit event runs).
    void Leave(BarEdit& edit);

    // Runs pending work: posted messages, released forms, the end of a modal loop.
    void Idle();

    // The form that receives keys: the active form; raises Error when none is shown.
    Form& ActiveForm() const;

    // Raises Error unless a person could reach the control now: on a shown, enabled form
    // that no modal form covers, shown and enabled itself.
    void CheckReachable(const Control& control) const;

protected:
    // Runs an event delivery as the message loop does: exceptions go to the application.
    template <class F>
    void Deliver(F&& f) {
        try {
            f();
        } catch (...) {
            app_.HandleException(std::current_exception());
        }
        Idle();
    }
    void CheckFormTakesInput(const Form& form) const;
    void ClickAction(Action& action);
    void ClickMenuItem(MenuItem& item);
    void ClickBarItem(BarItem& item);

    Application& app_;
};

}  // namespace qm::ui
