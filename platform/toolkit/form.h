#pragma once
// A top-level window. A form is built in two phases, as designed windows are: the plain
// constructor sets defaults only; Make then loads the design (the virtual LoadDesign, where
// a window creates its components) and finally raises OnCreate. MakePlain skips the design.
//
// A form is shown modeless (Show) or modal (ShowModal, a nested loop run by the platform that
// ends when the modal result is set and the close query agrees). Closing asks CloseQuery, then
// DoClose decides the close action: hide, free (released on the next message round), minimise
// or nothing.

#include <optional>
#include <string>
#include <utility>

#include "platform/toolkit/application.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/platform.h"

namespace qm::ui {

class MainMenu;

enum class BorderStyle : uint8_t { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };
enum class WindowState : uint8_t { Normal, Minimized, Maximized };
enum class PopupMode : uint8_t { None, Auto, Explicit };
enum class CloseAction : uint8_t { None, Hide, Free, Minimize };
enum class FormStyle : uint8_t { Normal, MDIChild, MDIForm, StayOnTop };
enum class FormPosition : uint8_t {
    Designed,
    Default,
    ScreenCenter,
    MainFormCenter,
    OwnerFormCenter
};

class Form : public WinControl {
public:
    // Plain construction: defaults only. Use Make or MakePlain to make a form.
    explicit Form(Component* owner);
    ~Form() override;

    // A designed form: constructs F (owner first, then args), loads its design, raises
    // OnCreate. A null owner makes the application the owner.
    template <class F, class... A>
    static F& Make(Component* owner, A&&... args) {
        F& form = Construct<F>(owner, std::forward<A>(args)...);
        form.RunConstruction(true);
        return form;
    }
    // A form without design (built in code after construction); OnCreate is raised too.
    template <class F, class... A>
    static F& MakePlain(Component* owner, A&&... args) {
        F& form = Construct<F>(owner, std::forward<A>(args)...);
        form.RunConstruction(false);
        return form;
    }

    std::string ClassName() const override { return "TForm"; }
    std::string Kind() const override { return "form"; }

    // ---- Look
    const std::string& Icon() const { return icon_; }
    void SetIcon(std::string icon) { icon_ = std::move(icon); }
    // Whether the caption shows the icon (dialog frames remove it).
    bool CaptionIcon() const { return caption_icon_; }
    void SetCaptionIcon(bool value) { caption_icon_ = value; }
    BorderStyle GetBorderStyle() const { return border_style_; }
    void SetBorderStyle(BorderStyle style) { border_style_ = style; }
    WindowState GetWindowState() const { return window_state_; }
    void SetWindowState(WindowState state);
    PopupMode GetPopupMode() const { return popup_mode_; }
    void SetPopupMode(PopupMode mode) { popup_mode_ = mode; }
    Form* PopupParent() const { return popup_parent_; }
    void SetPopupParent(Form* form) { popup_parent_ = form; }
    FormStyle GetFormStyle() const { return form_style_; }
    void SetFormStyle(FormStyle style) { form_style_ = style; }
    FormPosition Position() const { return position_; }
    void SetPosition(FormPosition position) { position_ = position; }
    bool AlphaBlend() const { return alpha_blend_; }
    void SetAlphaBlend(bool value) { alpha_blend_ = value; }
    int AlphaBlendValue() const { return alpha_blend_value_; }
    void SetAlphaBlendValue(int value);
    // Client size: the bounds without border and caption (the headless form has no frame
    // beyond what these numbers say).
    void SetClientSize(int width, int height);
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    Rect ClientRect() const override;
    MainMenu* Menu() const { return menu_; }
    void SetMenu(MainMenu* menu);

    // ---- Showing and closing
    void Show();
    void Hide() { SetVisible(false); }
    // Raises Error "Cannot make a visible window modal" when the form is visible, disabled,
    // already modal or an embedded child. Other forms are disabled while it runs.
    ModalResult ShowModal();
    bool Modal() const { return modal_; }
    ModalResult GetModalResult() const { return modal_result_; }
    void SetModalResult(ModalResult result) { modal_result_ = result; }
    // One round of the modal loop's check: answers true once the loop is over (application
    // terminated, or a modal result the close query accepted). Platforms and the test driver
    // call it after every event they deliver.
    bool ModalStep();
    // Ends the modal loop with `result` without asking the close query: for platforms whose
    // loop cannot go on (a script that ran out of events, a connection that was lost).
    void ForceModalEnd(ModalResult result);
    // Closes as the user's close button does: a modal form gets the result Cancel; otherwise
    // the close query, then the close action.
    void Close();
    // Frees the form on the next message round (never inside its own handlers).
    void Release();
    bool Released() const { return released_; }
    bool IsActive() const;
    void BringToFront();
    // The close query: OnCloseQuery, then the owned child forms' queries. Overrides may add
    // their own conditions and call the base.
    virtual bool CloseQuery();

    // ---- Focus
    // The control with the focus (or that will get it when the form is activated).
    WinControl* ActiveControl() const { return active_control_; }
    // Moves the focus; answers false when the control that had it refused to leave, or when an
    // exit handler sent it elsewhere. Raises Error when the control cannot take the focus.
    bool FocusControl(WinControl* control);
    // While the exit handlers of a focus change run: where the focus is going (nullptr when it
    // is dropped, and outside a change). A handler that focuses a control, the one being left
    // included, sends the focus there instead; no exit handler runs twice for one change.
    WinControl* FocusDestination() const { return focus_destination_; }
    void SetActiveControl(WinControl* control) { FocusControl(control); }
    // The next control after `from` that could take the focus, in tab order, wrapping around;
    // nullptr when none. check_tab_stop skips controls that are not tab stops.
    WinControl* FindNextControl(WinControl* from, bool forward, bool check_tab_stop) const;
    // Tab: focuses FindNextControl; answers whether the focus moved.
    bool SelectNext(WinControl* from, bool forward, bool check_tab_stop);
    // Drops the focus without exit events when it lies in `leaving` (a control being hidden,
    // moved or destroyed).
    void ForgetFocus(const Control* leaving);
    // Every windowed control that Tab could visit, in tab order (including those that cannot
    // take the focus now).
    std::vector<WinControl*> TabOrderList() const;

    // ---- Keys
    bool KeyPreview() const { return key_preview_; }
    void SetKeyPreview(bool value) { key_preview_ = value; }
    // Delivers a key press as the platform does: short-cuts (popup menus along the focus chain,
    // then IsShortCut), then dialog keys the focused control does not want (DialogKey), then the
    // form's OnKeyDown when KeyPreview, then the focused control; a key that types a character
    // continues as KeyPress the same way.
    void DispatchKey(Key key, ShiftState shift);
    void DispatchChar(char ch);
    // Short-cuts of the form: OnShortCut, the main menu, owned action lists, owned bar managers.
    virtual bool IsShortCut(Key key, ShiftState shift);
    // Tab, Enter and Esc when the focused control does not take them itself: Tab moves the
    // focus, Enter clicks the focused or the default button, Esc the cancel button.
    virtual bool DialogKey(Key& key, ShiftState shift);
    Event<Form&, ShortCut, bool&> OnShortCut;

    // ---- Events
    Event<Form&> OnCreate;
    Event<Form&> OnDestroy;
    Event<Form&> OnShow;
    Event<Form&> OnHide;
    Event<Form&> OnActivate;
    Event<Form&> OnDeactivate;
    Event<Form&, bool&> OnCloseQuery;
    Event<Form&, CloseAction&> OnClose;

    // ---- Messages
    void WndProc(Message& message) override;
    // System commands (minimise, maximise, restore, close, move); unknown ones do nothing.
    virtual void SystemCommand(Message& message);

    // A form that is a message box says what it shows; the test driver and the automation
    // protocol then answer it as a message box. Others answer nothing.
    virtual std::optional<MessageBoxContent> AsMessageBox() const { return std::nullopt; }

    Description Describe() const override;

protected:
    // Where a designed form creates its components; called once by Make.
    virtual void LoadDesign() {}
    // The designed construction step; overrides wrap the base call with their own steps.
    virtual void CreateDesigned() { LoadDesign(); }
    virtual void DoCreate();
    virtual void DoShow();
    virtual void DoHide();
    virtual void Activate();
    virtual void Deactivate();
    // Decides the close action; the base raises OnClose.
    virtual void DoClose(CloseAction& action);
    void VisibleChanged() override;
    void Notification(Component* removed) override;
    void Publish(PropertyTable& table) const override;

private:
    template <class F, class... A>
    static F& Construct(Component* owner, A&&... args) {
        Component* real_owner = owner ? owner : &Application::Current();
        auto* form = new F(real_owner, std::forward<A>(args)...);
        return *form;
    }
    void RunConstruction(bool designed);
    void CloseModal();
    void FocusFirst();
    bool ChangeFocus(WinControl* to);

    std::string icon_;
    bool caption_icon_ = true;
    BorderStyle border_style_ = BorderStyle::Sizeable;
    WindowState window_state_ = WindowState::Normal;
    PopupMode popup_mode_ = PopupMode::None;
    Form* popup_parent_ = nullptr;
    FormStyle form_style_ = FormStyle::Normal;
    FormPosition position_ = FormPosition::Designed;
    bool alpha_blend_ = false;
    int alpha_blend_value_ = 255;
    MainMenu* menu_ = nullptr;
    bool modal_ = false;
    bool modal_done_ = false;
    ModalResult modal_result_ = mr::None;
    bool released_ = false;
    bool key_preview_ = false;
    WinControl* active_control_ = nullptr;
    bool exiting_ = false;  // the exit handlers of a focus change run
    WinControl* focus_destination_ = nullptr;
};

}  // namespace qm::ui
