/*
 * Implements the top-level window: it registers with the application when built, remembers its
 * active control, and routes activation, focus, keys and close requests. ShowModal disables every
 * other shown form, runs the platform's modal loop, and re-enables them afterwards; ModalStep
 * tells that loop when a result stands and the close was agreed. ChangeFocus first exits the old
 * chain of containers, during which handlers may redirect or veto the move, then enters the new
 * chain. DispatchKey offers a key to popup menus, shortcuts, dialog keys and key preview, in that
 * order, before the focused control gets it.
 */
#include "platform/toolkit/form.h"

#include <algorithm>

#include "platform/toolkit/action.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/menu.h"

namespace qm::ui {
namespace {

// The walk starts at the control itself, so a control counts as inside itself; a null control is
// inside nothing.
bool IsInside(const Control* control, const Control* container) {
    for (const Control* c = control; c; c = c->Parent()) {
        if (c == container) return true;
    }
    return false;
}

// The controls from `control` up to (not including) the form, innermost first.
std::vector<WinControl*> FocusChain(WinControl* control, const Form* form) {
    std::vector<WinControl*> chain;
    // A null control gives an empty chain, and so does the form itself.
    for (WinControl* c = control; c && c != form; c = c->Parent()) chain.push_back(c);
    return chain;
}

}  // namespace

Form::Form(Component* owner) : WinControl(owner) {
    // A new form starts hidden, so OnShow and activation run only when VisibleChanged later makes
    // it visible.
    InitVisible(false);
    SetBounds(0, 0, 400, 300);
    Application::Current().AddForm(this);
}

Form::~Form() {
    // An exception from OnDestroy goes to the application's handler, because a throw escaping the
    // destructor would end the program.
    try {
        OnDestroy(*this);
    } catch (...) {
        Application::Current().HandleException(std::current_exception());
    }
    Application& app = Application::Current();
    bool was_active = app.ActiveForm() == this;
    app.RemoveForm(this);
    // When the active form goes, the form list is searched from its end, so the most recent
    // visible and enabled form is activated; if none qualifies, no call is made.
    if (was_active) {
        const auto& forms = app.Forms();
        for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
            if ((*it)->Visible() && (*it)->Enabled()) {
                app.ActivateForm(*it);
                break;
            }
        }
    }
}

void Form::RunConstruction(bool designed) {
    try {
        if (designed) CreateDesigned();
        DoCreate();
    } catch (...) {
        // A failed designed creation or OnCreate deletes the form before rethrowing, so the caller
        // never keeps a half-built form.
        delete this;
        throw;
    }
}

void Form::DoCreate() { OnCreate(*this); }
void Form::DoShow() { OnShow(*this); }
void Form::DoHide() { OnHide(*this); }

void Form::Activate() {
    // The remembered control may have been hidden or disabled since it last had the focus; it is
    // dropped and the first tab stop takes the focus before OnActivate runs.
    if (!active_control_ || !active_control_->CanFocus()) {
        active_control_ = nullptr;
        FocusFirst();
    }
    OnActivate(*this);
}

void Form::Deactivate() { OnDeactivate(*this); }

void Form::DoClose(CloseAction& action) { OnClose(*this, action); }

// ---- Look

void Form::SetWindowState(WindowState state) { window_state_ = state; }

// Out-of-range values are pinned: 300 becomes 255 and -5 becomes 0.
void Form::SetAlphaBlendValue(int value) { alpha_blend_value_ = std::clamp(value, 0, 255); }

namespace {
struct Frame {
    int side;
    int caption;
};
// Gives the width of each side border and the height of the caption bar; the tool-window styles
// use a caption 6 pixels shorter than the screen's caption height.
Frame FrameOf(BorderStyle style, const ScreenMetrics& m) {
    switch (style) {
        case BorderStyle::None:
            return {0, 0};
        case BorderStyle::Sizeable:
            return {m.frame_width, m.caption_height};
        case BorderStyle::SizeToolWin:
            return {m.frame_width, m.caption_height - 6};
        case BorderStyle::ToolWindow:
            return {m.dialog_frame_width, m.caption_height - 6};
        default:
            return {m.dialog_frame_width, m.caption_height};
    }
}
}  // namespace

Rect Form::ClientRect() const {
    Frame f = FrameOf(border_style_, Application::Current().GetScreen().Metrics());
    // Example: Sizeable with frame_width 4 and caption_height 20 on a 400 by 300 form gives a
    // client area of 392 by 272. The max keeps each size at zero when the form is smaller than its
    // frame.
    return Rect::FromSize(0, 0, std::max(0, Width() - 2 * f.side),
                          std::max(0, Height() - 2 * f.side - f.caption));
}

void Form::SetClientSize(int width, int height) {
    Frame f = FrameOf(border_style_, Application::Current().GetScreen().Metrics());
    // The inverse of ClientRect: a ToolWindow with dialog_frame_width 3 and caption_height 20 has
    // a 14-pixel caption, so a 200 by 100 client area makes the bounds 206 by 120.
    SetBounds(Rect::FromSize(Left(), Top(), width + 2 * f.side, height + 2 * f.side + f.caption));
}

void Form::SetMenu(MainMenu* menu) {
    // The menu notifies the form when it is destroyed, so Notification can clear menu_; the old
    // menu's registration is dropped first so that it no longer reports to this form.
    if (menu_) menu_->RemoveFreeNotification(this);
    menu_ = menu;
    if (menu_) menu_->FreeNotification(this);
}

void Form::Notification(Component* removed) {
    WinControl::Notification(removed);
    if (removed == menu_) menu_ = nullptr;
    if (removed == popup_parent_) popup_parent_ = nullptr;
}

// ---- Showing and closing

void Form::Show() {
    SetVisible(true);
    BringToFront();
}

void Form::BringToFront() {
    if (Visible() && Enabled()) Application::Current().ActivateForm(this);
}

bool Form::IsActive() const { return Application::Current().ActiveForm() == this; }

void Form::VisibleChanged() {
    Application& app = Application::Current();
    if (Visible()) {
        DoShow();
        app.GetPlatform().FormShown(*this);
        // Visible is checked again because an OnShow handler may have hidden the form.
        if (Visible() && Enabled()) app.ActivateForm(this);
    } else {
        DoHide();
        app.GetPlatform().FormHidden(*this);
        // Hiding the active form passes activation to the most recent other visible and enabled
        // form, or to nullptr when there is none.
        if (app.ActiveForm() == this) {
            Form* next = nullptr;
            const auto& forms = app.Forms();
            for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
                if (*it != this && (*it)->Visible() && (*it)->Enabled()) {
                    next = *it;
                    break;
                }
            }
            app.ActivateForm(next);
        }
    }
}

ModalResult Form::ShowModal() {
    // A form can be modal only while it is hidden, enabled, not already modal and not an MDI
    // child.
    if (Visible() || !Enabled() || modal_ || form_style_ == FormStyle::MDIChild) {
        throw Error("Cannot make a visible window modal");
    }
    Application& app = Application::Current();
    Form* previous = app.ActiveForm();
    // Every other shown form is disabled while this one runs.
    std::vector<Form*> disabled;
    for (Form* f : app.Forms()) {
        if (f != this && f->Visible() && f->Enabled()) {
            f->SetEnabled(false);
            disabled.push_back(f);
        }
    }
    // Only forms still registered with the application are enabled again, because a disabled form
    // may be destroyed while the modal loop runs.
    auto restore = [&] {
        for (Form* f : disabled) {
            const auto& forms = app.Forms();
            if (std::find(forms.begin(), forms.end(), f) != forms.end()) f->SetEnabled(true);
        }
    };
    modal_ = true;
    modal_done_ = false;
    modal_result_ = mr::None;
    app.PushModal(this);
    ModalResult result = mr::Cancel;
    try {
        Show();
        modal_result_ = mr::None;
        app.GetPlatform().RunModal(*this);
        // When the loop ends without ModalStep having settled a result, the outcome is Cancel.
        if (!modal_done_) modal_result_ = mr::Cancel;
        result = modal_result_;
        // Activate with a zero wparam reaches WndProc as Deactivate, so OnDeactivate runs while
        // the form is still the active one.
        if (IsActive()) Perform(msgs::Activate, 0);
    } catch (...) {
        // On an exception the modal state is undone, the other forms are enabled again and the
        // form is hidden before the exception passes on.
        app.PopModal(this);
        modal_ = false;
        restore();
        SetVisible(false);
        throw;
    }
    app.PopModal(this);
    restore();
    modal_ = false;
    SetVisible(false);
    const auto& forms = app.Forms();
    // The previously active form is activated again only if it still exists and is visible and
    // enabled.
    if (previous && previous != this &&
        std::find(forms.begin(), forms.end(), previous) != forms.end() && previous->Visible() &&
        previous->Enabled()) {
        app.ActivateForm(previous);
    }
    return result;
}

bool Form::ModalStep() {
    // Answers true when the loop should end: the form is not modal, the loop is already done, or a
    // result now stands.
    if (!modal_ || modal_done_) return true;
    Application& app = Application::Current();
    if (app.Terminated()) {
        // The application ends every loop; a result the window gave before (a committed save)
        // still stands, so its caller learns what happened.
        if (modal_result_ == mr::None) modal_result_ = mr::Cancel;
    } else if (modal_result_ != mr::None) {
        // A result set by a button or by Close starts the close; CloseModal may refuse by
        // resetting the result to None, and the loop then goes on.
        CloseModal();
    }
    modal_done_ = modal_result_ != mr::None;
    return modal_done_;
}

void Form::ForceModalEnd(ModalResult result) {
    if (!modal_) return;
    // None becomes Cancel, so a forced end always leaves a result.
    modal_result_ = result == mr::None ? mr::Cancel : result;
    modal_done_ = true;
}

void Form::CloseModal() {
    try {
        CloseAction action = CloseAction::None;
        // A refused CloseQuery leaves the action at None, which clears the result; OnClose may
        // likewise set None to keep the form open, or Free to release it.
        if (CloseQuery()) {
            action = CloseAction::Hide;
            DoClose(action);
        }
        if (action == CloseAction::None)
            modal_result_ = mr::None;
        else if (action == CloseAction::Free)
            Release();
    } catch (...) {
        // An exception from the close handlers keeps the form open and is handed to the
        // application instead of escaping into the modal loop.
        modal_result_ = mr::None;
        Application::Current().HandleException(std::current_exception());
    }
}

bool Form::CloseQuery() {
    bool can_close = true;
    OnCloseQuery(*this, can_close);
    if (!can_close) return false;
    // Embedded child forms must agree too.
    for (Control* c : Controls()) {
        // Each embedded form asks its own embedded forms in turn, so a refusal anywhere below
        // stops the close.
        if (auto* child = dynamic_cast<Form*>(c); child && !child->CloseQuery()) return false;
    }
    return true;
}

void Form::Close() {
    if (modal_) {
        // Inside a modal loop Close only sets Cancel; ModalStep then runs the close query and ends
        // the loop.
        modal_result_ = mr::Cancel;
        return;
    }
    // A modal loop running over this window still uses what the window owns (an editor opened
    // from a list reads the list's rows): the window waits until the loop has ended.
    if (Form* top = Application::Current().TopModal(); top && top != this)
        throw Error("Form " + Name() + " cannot close while the modal form " + top->Name() +
                    " is showing");
    if (!CloseQuery()) return;
    // MDI children minimise by default, other forms hide; OnClose may change the action.
    CloseAction action =
        form_style_ == FormStyle::MDIChild ? CloseAction::Minimize : CloseAction::Hide;
    DoClose(action);
    switch (action) {
        case CloseAction::Hide:
            Hide();
            break;
        case CloseAction::Minimize:
            SetWindowState(WindowState::Minimized);
            break;
        case CloseAction::Free:
            Hide();
            Release();
            break;
        case CloseAction::None:
            break;
    }
}

void Form::Release() {
    released_ = true;
    Application::Current().ReleaseForm(this);
}

// ---- Focus

void Form::ForgetFocus(const Control* leaving) {
    // If the leaving control is or contains the active control, the form forgets it, so it keeps
    // no pointer into a control that is going away.
    if (active_control_ && IsInside(active_control_, leaving)) active_control_ = nullptr;
}

bool Form::FocusControl(WinControl* control) {
    if (control) {
        if (control->ParentForm() != this)
            throw Error("Control " + control->Name() + " is not on this form");
        if (!control->CanFocus()) throw Error("Cannot focus a disabled or invisible window");
        // A compound control may pass the focus to a control inside it, which then becomes the
        // destination.
        control = control->FocusTarget();
    }
    return ChangeFocus(control);
}

bool Form::ChangeFocus(WinControl* to) {
    // During exits a nested focus request only changes the destination; the running ChangeFocus
    // moves the focus there once the exits are done.
    if (exiting_) {
        // An exit handler sends the focus elsewhere, or keeps it where it is.
        focus_destination_ = to;
        return true;
    }
    if (to == active_control_) return true;
    WinControl* const requested = to;
    WinControl* from = active_control_;
    std::vector<WinControl*> old_chain = FocusChain(from, this);
    std::vector<WinControl*> exited;
    {
        exiting_ = true;
        focus_destination_ = to;
        // The guard clears the exiting flag and the destination on every way out of this block,
        // including vetoes and exceptions.
        struct EndExits {
            Form& form;
            ~EndExits() {
                form.exiting_ = false;
                form.focus_destination_ = nullptr;
            }
        } end_exits{*this};
        // Exits from the old control up to the first container that holds the destination.
        for (WinControl* c : old_chain) {
            // Exiting stops at the first container that also holds the destination. Moving from
            // edit A to edit B inside the same panel P exits only A; P stays entered.
            if (IsInside(focus_destination_, c)) break;
            // A false DoExit vetoes the move and the focus stays where it was.
            if (!c->DoExit()) return false;
            exited.push_back(c);
            if (active_control_ != from) return false;  // it was hidden or freed meanwhile
            // An exit handler that sends the focus back to where it started cancels the move.
            if (focus_destination_ == from) return false;
        }
        to = focus_destination_;
    }
    active_control_ = to;
    // Enters from the outermost new container down to the control; a container left above
    // (the destination was changed under it) is entered again.
    std::vector<WinControl*> new_chain = FocusChain(to, this);
    for (auto it = new_chain.rbegin(); it != new_chain.rend(); ++it) {
        // A control is skipped only if it was in the old chain and was not exited. A container
        // that was exited for an earlier destination but holds the final one is entered again.
        const bool held = std::find(old_chain.begin(), old_chain.end(), *it) != old_chain.end() &&
                          std::find(exited.begin(), exited.end(), *it) == exited.end();
        if (held) continue;
        (*it)->DoEnter();
        // An enter handler that moved the focus on through a nested ChangeFocus ends this loop;
        // the answer is whether the focus reached the requested control.
        if (active_control_ != to) return to == requested;  // an enter handler moved it on
    }
    if (to && !to->ImeName().empty()) Application::Current().GetScreen().ActivateIme(to->ImeName());
    // The answer is false when an exit handler redirected the focus elsewhere.
    return to == requested;
}

void Form::FocusFirst() {
    if (WinControl* first = FindNextControl(nullptr, true, true)) ChangeFocus(first->FocusTarget());
}

std::vector<WinControl*> Form::TabOrderList() const {
    std::vector<WinControl*> list;
    std::vector<const WinControl*> stack;
    auto add = [&](const WinControl* container, auto& self) -> void {
        for (WinControl* c : container->TabList()) {
            // Embedded forms and their controls are left out of this form's order.
            if (dynamic_cast<Form*>(c)) continue;  // embedded forms keep their own order
            list.push_back(c);
            // Children come right after their container, so the list runs depth-first in tab
            // order.
            if (c->TabIntoChildren()) self(c, self);
        }
    };
    add(this, add);
    return list;
}

WinControl* Form::FindNextControl(WinControl* from, bool forward, bool check_tab_stop) const {
    std::vector<WinControl*> list = TabOrderList();
    if (list.empty()) return nullptr;
    const int n = static_cast<int>(list.size());
    int start = -1;
    if (from) {
        // The entry for `from` is the innermost listed control that holds it.
        for (int i = 0; i < n; ++i) {
            // Later matches overwrite earlier ones, and since children follow their container, the
            // last match is the innermost.
            if (IsInside(from, list[i])) start = i;
        }
    }
    int i = start;
    for (int step = 0; step < n; ++step) {
        // With no starting control, the first step lands on the first entry, or on the last when
        // going backwards.
        if (start < 0 && step == 0) {
            i = forward ? 0 : n - 1;
        } else {
            i = forward ? (i + 1) % n : (i - 1 + n) % n;
        }
        // Coming back round to the start ends the search, so the starting control itself is never
        // returned: with three entries and start 1 going forward, the search visits 2, then 0, and
        // stops at 1.
        if (i == start) break;
        WinControl* c = list[i];
        if ((!check_tab_stop || c->TabStop()) && c->CanFocus()) return c;
    }
    return nullptr;
}

bool Form::SelectNext(WinControl* from, bool forward, bool check_tab_stop) {
    WinControl* next = FindNextControl(from, forward, check_tab_stop);
    if (!next) return false;
    // The answer is true once a candidate is found, even if an exit handler then vetoes the move.
    FocusControl(next);
    return true;
}

// ---- Keys

bool Form::IsShortCut(Key key, ShiftState shift) {
    ShortCut sc = MakeShortCut(key, shift);
    bool handled = false;
    // OnShortCut, the main menu, action lists and bar managers are asked in that order; the first
    // to claim the shortcut ends the search.
    OnShortCut(*this, sc, handled);
    if (handled) return true;
    if (menu_ && menu_->IsShortCut(sc)) return true;
    for (ActionList* list : ComponentsOf<ActionList>()) {
        if (list->IsShortCut(sc)) return true;
    }
    for (BarManager* bars : ComponentsOf<BarManager>()) {
        if (bars->IsShortCut(sc)) return true;
    }
    return false;
}

bool Form::DialogKey(Key& key, ShiftState shift) {
    switch (key) {
        case keys::Tab:
            // Tab with Ctrl or Alt is not treated as moving the focus.
            if (shift & (shift::Ctrl | shift::Alt)) return false;
            SelectNext(active_control_, !(shift & shift::Shift), true);
            return true;
        case keys::Return: {
            // Return clicks a focused button; otherwise the first default button on this form that
            // can take the focus.
            if (auto* b = dynamic_cast<Button*>(active_control_)) {
                b->Click();
                return true;
            }
            for (Button* b : ComponentsOf<Button>(true)) {
                if (b->Default() && b->ParentForm() == this && b->CanFocus()) {
                    b->Click();
                    return true;
                }
            }
            return false;
        }
        case keys::Escape:
            // Escape clicks the first cancel button on this form that can take the focus.
            for (Button* b : ComponentsOf<Button>(true)) {
                if (b->Cancel() && b->ParentForm() == this && b->CanFocus()) {
                    b->Click();
                    return true;
                }
            }
            return false;
        default:
            return false;
    }
}

void Form::DispatchKey(Key key, ShiftState shift) {
    if (!Enabled()) return;
    WinControl* target = active_control_ ? active_control_ : this;
    // Popup menus of the focused control and of each of its parents get the first claim on the key
    // as a shortcut.
    for (Control* c = target; c; c = c->Parent()) {
        if (PopupMenu* menu = c->GetPopupMenu(); menu && menu->IsShortCut(MakeShortCut(key, shift)))
            return;
    }
    if (IsShortCut(key, shift)) return;
    const bool dialog_key = key == keys::Tab || key == keys::Return || key == keys::Escape;
    // Tab, Return and Escape act as dialog keys only when the focused control does not want them.
    if (dialog_key && !target->WantsKey(key, shift)) {
        Key k = key;
        if (DialogKey(k, shift)) return;
    }
    if (key_preview_) {
        OnKeyDown(*this, key, shift);
        // A key preview handler that sets the key to zero consumes it.
        if (key == 0) return;
    }
    // Handlers may have moved the focus; the key goes where the focus is now.
    target = active_control_ ? active_control_ : this;
    // The form itself never receives KeyDown here; only a focused control does.
    if (target != this) target->KeyDown(key, shift);
    if (key == 0) return;
    // A key that yields a character goes on through DispatchChar, so key preview sees it a second
    // time as OnKeyPress.
    if (char ch = KeyChar(key, shift)) DispatchChar(ch);
}

void Form::DispatchChar(char ch) {
    if (!Enabled()) return;
    if (key_preview_) {
        OnKeyPress(*this, ch);
        if (ch == 0) return;
    }
    WinControl* target = active_control_ ? active_control_ : this;
    if (target != this) target->KeyPress(ch);
}

// ---- Messages

void Form::WndProc(Message& message) {
    switch (message.msg) {
        case msgs::Activate:
            if (message.wparam)
                Activate();
            else
                Deactivate();
            return;
        case msgs::SysCommand:
            SystemCommand(message);
            return;
        case msgs::Close:
            Close();
            return;
        default:
            WinControl::WndProc(message);
    }
}

void Form::SystemCommand(Message& message) {
    // The low four bits of a system command's wparam are masked off before it is matched.
    switch (message.wparam & 0xFFF0) {
        case syscmd::Minimize:
            SetWindowState(WindowState::Minimized);
            break;
        case syscmd::Maximize:
            SetWindowState(WindowState::Maximized);
            break;
        case syscmd::Restore:
            SetWindowState(WindowState::Normal);
            break;
        case syscmd::Close:
            Close();
            break;
        default:
            break;
    }
}

void Form::Publish(PropertyTable& table) const {
    WinControl::Publish(table);
    // Publish is const, but the setters in the table must change the form, so they capture a
    // non-const pointer.
    auto* self = const_cast<Form*>(this);
    table.Add(
        "ModalResult", [self] { return Variant(self->GetModalResult()); },
        [self](const Variant& v) { self->SetModalResult(v.AsInteger()); });
    table.Add(
        "KeyPreview", [self] { return Variant(self->KeyPreview()); },
        [self](const Variant& v) { self->SetKeyPreview(v.AsBoolean()); });
    table.Add(
        "AlphaBlendValue", [self] { return Variant(self->AlphaBlendValue()); },
        [self](const Variant& v) { self->SetAlphaBlendValue(v.AsInteger()); });
}

Description Form::Describe() const {
    Description d = WinControl::Describe();
    d.focused = IsActive();
    if (modal_) d.Set("modal", "1");
    if (active_control_) d.Set("active_control", active_control_->Name());
    // Indexed by the window state's enum value, so the names must stay in the enum's order.
    static const char* kStates[] = {"normal", "minimized", "maximized"};
    d.Set("window_state", kStates[static_cast<int>(window_state_)]);
    for (Component* c : Components()) {
        // Components that are not controls are added as children here, unless another component
        // describes them.
        if (!dynamic_cast<Control*>(c) && !c->DescribedByAnother())
            d.children.push_back(c->Describe());
    }
    return d;
}

}  // namespace qm::ui
