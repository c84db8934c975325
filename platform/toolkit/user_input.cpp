/*
 * Drives windows as a person would. Each method first checks that the target window takes input
 * and that the control is shown and enabled, throwing an Error that names the obstacle, then runs
 * the dispatch inside Deliver. Keys go to the active form. Characters go either to that form or,
 * beyond ASCII, into the focused control's text. Clicks are routed by the target's kind to
 * actions, menu items, bar items or controls.
 */
#include "platform/toolkit/user_input.h"

#include "platform/text/strings.h"
#include "platform/toolkit/action.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/menu.h"

namespace qm::ui {
namespace {

// Names a component by its name, or by its class name when it has none, for error messages.
std::string Describe(const Component& c) { return c.Name().empty() ? c.ClassName() : c.Name(); }

// Splits "Shift+Tab" style text into key and shift state.
void ParseKeys(std::string_view text, Key& key, ShiftState& shift) {
    ShortCut sc = TextToShortCut(text);
    key = ShortCutKey(sc);
    shift = ShortCutShift(sc);
}

}  // namespace

Form& UserInput::ActiveForm() const {
    Form* f = app_.ActiveForm();
    if (!f) throw Error("No window is active");
    return *f;
}

// With a modal window on top, a form passes only if that modal window is the form itself or one of
// its parents.
void UserInput::CheckFormTakesInput(const Form& form) const {
    if (!form.Visible()) throw Error("Window " + Describe(form) + " is not shown");
    if (!form.Enabled())
        throw Error("Window " + Describe(form) + " is disabled (a modal window covers it)");
    if (Form* top = app_.TopModal(); top && top != &form) {
        bool inside = false;
        for (const Control* c = &form; c; c = c->Parent()) inside = inside || c == top;
        if (!inside)
            throw Error("Window " + Describe(form) + " is behind the modal window " +
                        Describe(*top));
    }
}

// The window is checked before the control's own visibility and enabled chain, so the error names
// the outermost obstacle.
void UserInput::CheckReachable(const Control& control) const {
    Form* form = control.ParentForm();
    if (!form) throw Error("Control " + Describe(control) + " is on no window");
    CheckFormTakesInput(*form);
    if (!control.Showing()) throw Error("Control " + Describe(control) + " is not visible");
    if (!control.EnabledInChain()) throw Error("Control " + Describe(control) + " is disabled");
}

void UserInput::Idle() { app_.ProcessMessages(); }

void UserInput::PressKey(Key key, ShiftState shift) {
    Form& form = ActiveForm();
    CheckFormTakesInput(form);
    Deliver([&] { form.DispatchKey(key, shift); });
}

void UserInput::PressKey(std::string_view keys_text) {
    Key key;
    ShiftState shift;
    ParseKeys(keys_text, key, shift);
    PressKey(key, shift);
}

void UserInput::TypeChars(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        size_t end = NextCharEnd(text, pos);
        std::string_view ch = text.substr(pos, end - pos);
        pos = end;
        // The active form is looked up again for each character, since a typed character may open
        // or close a window.
        Form& form = ActiveForm();
        CheckFormTakesInput(form);
        // A one-byte character is dispatched to the form as a key character; a longer one is
        // inserted into the focused control, which must accept it.
        if (ch.size() == 1) {
            Deliver([&] { form.DispatchChar(ch[0]); });
            continue;
        }
        // Characters beyond ASCII come from an input method, committed as text.
        WinControl* target = form.ActiveControl();
        if (!target) throw Error("No control has the focus");
        bool taken = true;
        Deliver([&] { taken = target->InsertText(ch); });
        if (!taken) throw Error("Control " + target->Name() + " takes no text");
    }
}

void UserInput::Click(Component& target) {
    // Actions, menu items and bar items are tested before Control and handled by their own
    // methods; anything else that is not a control cannot be clicked.
    if (auto* action = dynamic_cast<Action*>(&target)) return ClickAction(*action);
    if (auto* item = dynamic_cast<MenuItem*>(&target)) return ClickMenuItem(*item);
    if (auto* bar = dynamic_cast<BarItem*>(&target)) return ClickBarItem(*bar);
    auto* control = dynamic_cast<Control*>(&target);
    if (!control) throw Error(Describe(target) + " cannot be clicked");
    CheckReachable(*control);
    Form* form = control->ParentForm();
    Deliver([&] {
        if (form != app_.ActiveForm()) form->BringToFront();
        // A click on a control that takes the focus focuses it first; a refused exit of the
        // focused control swallows the click.
        if (auto* w = dynamic_cast<WinControl*>(control); w && w->TabStop() && w->CanFocus()) {
            if (!form->FocusControl(w)) return;
        }
        control->Click();
    });
}

void UserInput::ClickAction(Action& action) {
    // An action is clicked through whatever shows it; it must be enabled to be clicked, while
    // its visibility is for the action list's hook to judge.
    if (auto* form = dynamic_cast<Form*>(action.Owner())) CheckFormTakesInput(*form);
    // Update runs first, so the enabled state checked next is freshly computed.
    action.Update();
    if (!action.Enabled()) throw Error("Action " + Describe(action) + " is disabled");
    Deliver([&] { action.Execute(); });
}

void UserInput::ClickMenuItem(MenuItem& item) {
    if (auto* form = dynamic_cast<Form*>(item.Owner())) CheckFormTakesInput(*form);
    if (!item.VisibleInChain()) throw Error("Menu item " + Describe(item) + " is not visible");
    if (!item.EnabledInChain()) throw Error("Menu item " + Describe(item) + " is disabled");
    Deliver([&] {
        // An item of a pop-up menu is reached by opening the menu first.
        if (auto* popup = dynamic_cast<PopupMenu*>(item.GetMenu())) popup->Popup();
        item.Click();
    });
}

void UserInput::ClickBarItem(BarItem& item) {
    if (auto* form = dynamic_cast<Form*>(item.Owner())) CheckFormTakesInput(*form);
    if (!item.Visible()) throw Error("Bar item " + Describe(item) + " is not visible");
    if (!item.Enabled()) throw Error("Bar item " + Describe(item) + " is disabled");
    Deliver([&] { item.Click(); });
}

void UserInput::DoubleClick(Control& control) {
    CheckReachable(control);
    Form* form = control.ParentForm();
    Deliver([&] {
        if (form != app_.ActiveForm()) form->BringToFront();
        // Unlike Click, a double click focuses any control that can take the focus, whether or not
        // it is a tab stop.
        if (auto* w = dynamic_cast<WinControl*>(&control); w && w->CanFocus()) {
            if (!form->FocusControl(w)) return;
        }
        control.DblClick();
    });
}

bool UserInput::Focus(WinControl& control) {
    CheckReachable(control);
    Form* form = control.ParentForm();
    bool moved = false;
    Deliver([&] {
        if (form != app_.ActiveForm()) form->BringToFront();
        moved = form->FocusControl(&control);
    });
    // Succeeds only if the focus change went through and the focus really ended inside the
    // control.
    return moved && control.ContainsFocus();
}

bool UserInput::Tab(bool forward) {
    Form& form = ActiveForm();
    WinControl* before = form.ActiveControl();
    PressKey(keys::Tab, forward ? shift::None : shift::Shift);
    // True when Tab or Shift+Tab moved the active control of the form that was active before the
    // key.
    return form.ActiveControl() != before;
}

void UserInput::Type(Editor& editor, std::string_view text) {
    CheckReachable(editor);
    if (editor.ReadOnly()) throw Error("Editor " + Describe(editor) + " is read-only");
    // Focus is moved only when the editor does not already hold it, so typing into a focused
    // editor raises no focus change.
    if (!editor.ContainsFocus() && !Focus(editor)) {
        throw Error("Editor " + Describe(editor) + " could not take the focus");
    }
    Deliver([&] {
        // Editors whose properties take text get the raw edit text; others get the text as a
        // Variant entry.
        if (editor.Properties().TakesText())
            editor.SetEditText(text);
        else
            editor.SetEntry(Variant(std::string(text)));
    });
}

void UserInput::Type(BarEdit& edit, std::string_view text) {
    if (auto* form = dynamic_cast<Form*>(edit.Owner())) CheckFormTakesInput(*form);
    if (!edit.Visible() || !edit.Enabled())
        throw Error("Bar edit " + Describe(edit) + " cannot take input");
    Deliver([&] {
        // OnEnter is raised before the text is set, as entering the edit would, and no OnExit
        // follows until Leave is called.
        edit.OnEnter(edit);
        edit.SetText(std::string(text));
    });
}

// Checks only the owning form, not visibility or enabled state, and hands the key straight to
// OnKeyDown.
void UserInput::PressKey(BarEdit& edit, Key key, ShiftState shift) {
    if (auto* form = dynamic_cast<Form*>(edit.Owner())) CheckFormTakesInput(*form);
    Deliver([&] { edit.OnKeyDown(edit, key, shift); });
}

void UserInput::PressKey(BarEdit& edit, std::string_view keys_text) {
    Key key;
    ShiftState shift;
    ParseKeys(keys_text, key, shift);
    PressKey(edit, key, shift);
}

void UserInput::Leave(BarEdit& edit) {
    Deliver([&] { edit.OnExit(edit); });
}

}  // namespace qm::ui
