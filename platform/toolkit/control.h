#pragma once
// Visual components. A Control sits inside a parent container and has bounds, visibility,
// enabled state, caption, hint and font. A WinControl is a windowed control: it has a window
// handle number, children, a place in the tab order, can take the keyboard focus and receives
// keys and messages.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/component.h"
#include "platform/toolkit/event.h"
#include "platform/toolkit/font.h"
#include "platform/toolkit/geometry.h"
#include "platform/toolkit/keys.h"
#include "platform/toolkit/messages.h"

namespace qm::ui {

class Form;
class PopupMenu;
class WinControl;

enum class Align : uint8_t { None, Top, Bottom, Left, Right, Client };

class Control : public Component {
public:
    explicit Control(Component* owner);
    ~Control() override;

    std::string ClassName() const override { return "TControl"; }
    std::string Kind() const override { return "control"; }

    WinControl* Parent() const { return parent_; }
    // Moves the control into another container (or none); the form's focus leaves it first.
    void SetParent(WinControl* parent);
    // The form the control sits on, or nullptr.
    Form* ParentForm() const;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible here and in every container up to a visible form.
    bool Showing() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled here and in every container above.
    bool EnabledInChain() const;

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    const std::string& Hint() const { return hint_; }
    void SetHint(std::string hint) { hint_ = std::move(hint); }
    bool ShowHint() const { return show_hint_; }
    void SetShowHint(bool value) { show_hint_ = value; }

    const Rect& Bounds() const { return bounds_; }
    void SetBounds(const Rect& bounds);
    void SetBounds(int left, int top, int width, int height) {
        SetBounds(Rect::FromSize(left, top, width, height));
    }
    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    void SetWidth(int width) {
        SetBounds(Rect::FromSize(bounds_.left, bounds_.top, width, bounds_.Height()));
    }
    void SetHeight(int height) {
        SetBounds(Rect::FromSize(bounds_.left, bounds_.top, bounds_.Width(), height));
    }
    // The client area in the control's own coordinates.
    virtual Rect ClientRect() const { return Rect::FromSize(0, 0, Width(), Height()); }
    // A point of this control's client area in the coordinates of `ancestor` (or the form).
    Point ClientToAncestor(Point p, const WinControl* ancestor = nullptr) const;

    Align GetAlign() const { return align_; }
    void SetAlign(Align align) { align_ = align; }

    // The font; while ParentFont is on, the parent's font.
    const Font& GetFont() const;
    void SetFont(const Font& font);
    bool ParentFont() const { return parent_font_; }
    void SetParentFont(bool value) { parent_font_ = value; }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    PopupMenu* GetPopupMenu() const { return popup_menu_; }
    void SetPopupMenu(PopupMenu* menu);

    virtual bool IsWindowed() const { return false; }

    // A click by the user (or by code acting for the user).
    virtual void Click();
    virtual void DblClick();
    Event<Control&> OnClick;
    Event<Control&> OnDblClick;
    Event<Control&> OnResize;

    Description Describe() const override;

protected:
    void Notification(Component* removed) override;
    void Publish(PropertyTable& table) const override;
    // Sets the initial visibility without the change hooks (forms start hidden).
    void InitVisible(bool visible) { visible_ = visible; }
    // Hooks for subclasses.
    virtual void VisibleChanged() {}
    virtual void EnabledChanged() {}
    virtual void CaptionChanged() {}
    virtual void FontChanged() {}
    virtual void BoundsChanged() {}
    // The value a person reads in the control, for descriptions.
    virtual std::string DescribeValue() const { return {}; }

private:
    friend class WinControl;
    WinControl* parent_ = nullptr;
    bool visible_ = true;
    bool enabled_ = true;
    std::string caption_;
    std::string hint_;
    bool show_hint_ = false;
    Rect bounds_;
    Align align_ = Align::None;
    Font font_;
    bool parent_font_ = true;
    Color color_ = colors::Default;
    PopupMenu* popup_menu_ = nullptr;
};

class WinControl : public Control {
public:
    explicit WinControl(Component* owner);
    ~WinControl() override;

    std::string ClassName() const override { return "TWinControl"; }
    bool IsWindowed() const override { return true; }

    // The component that owns what is placed inside this control: its form, or the control
    // itself when it is on none.
    Component& DesignOwner();

    // Child controls in the order they were placed.
    const std::vector<Control*>& Controls() const { return controls_; }
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    // Windowed children in tab order.
    const std::vector<WinControl*>& TabList() const { return tab_list_; }

    // The window handle number; assigned on first use, never reused.
    int64_t Handle() const;
    bool HandleAllocated() const { return handle_ != 0; }

    bool TabStop() const { return tab_stop_; }
    void SetTabStop(bool value) { tab_stop_ = value; }
    // Position among the parent's windowed children in tab order.
    int TabOrder() const;
    void SetTabOrder(int order);

    // Whether the control could take the focus now: shown and enabled along its chain.
    virtual bool CanFocus() const;
    // Whether this control or one inside it has the focus.
    bool Focused() const;
    bool ContainsFocus() const;
    // Moves the form's focus here (to FocusTarget()). Raises Error "Cannot focus a disabled or
    // invisible window" when CanFocus is false. Answers false when the control that had the
    // focus refused to leave it (a failed validation).
    bool SetFocus();
    // The control that actually takes the focus for this one (an editor's inner editor).
    virtual WinControl* FocusTarget() { return this; }
    // Whether Tab steps into the children of this control (containers) or stops at it.
    virtual bool TabIntoChildren() const { return true; }

    // Keys. KeyDown and KeyPress may consume the key (set it to 0); WantsKey answers whether
    // the control handles a dialog key (Tab, Enter, Esc, arrows) itself.
    virtual bool WantsKey(Key key, ShiftState shift) const { return false; }
    virtual void KeyDown(Key& key, ShiftState shift);
    virtual void KeyPress(char& ch);
    // Text an input method commits (Chinese characters): inserted as typed; answers false
    // when the control takes no text.
    virtual bool InsertText(std::string_view text) { return false; }
    Event<WinControl&, Key&, ShiftState> OnKeyDown;
    Event<WinControl&, char&> OnKeyPress;

    // Focus events. Exit may refuse (answers false): the focus then stays here.
    virtual void DoEnter();
    virtual bool DoExit();
    Event<WinControl&> OnEnter;
    Event<WinControl&> OnExit;

    // Messages: Perform delivers at once, Application::PostMessage later. Unhandled messages
    // go to OnMessage.
    int64_t Perform(uint32_t msg, int64_t wparam = 0, int64_t lparam = 0);
    virtual void WndProc(Message& message);
    Event<WinControl&, Message&> OnMessage;

    // Input method this control switches to when it takes the focus (empty: leave as is).
    const std::string& ImeName() const { return ime_name_; }
    void SetImeName(std::string name) { ime_name_ = std::move(name); }

    Description Describe() const override;

protected:
    // Adds the descriptions of child controls.
    void DescribeChildren(Description& d) const;

private:
    friend class Control;
    void InsertControl(Control* control);
    void RemoveControl(Control* control);

    std::vector<Control*> controls_;
    std::vector<WinControl*> tab_list_;
    mutable int64_t handle_ = 0;
    bool tab_stop_ = false;
    std::string ime_name_;
};

}  // namespace qm::ui
