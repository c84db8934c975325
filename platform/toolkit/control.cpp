/*
 * Keeps the container tree of visual controls, and the windowed controls that hold children, a tab
 * order and the focus. SetParent moves a control through RemoveControl and InsertControl. These
 * keep controls_ and, for windowed children, tab_list_ in step, and clear the form's focus from a
 * control that leaves. Most queries climb parent_ links toward the form. Setters return early on
 * an unchanged value and otherwise call a virtual hook, so subclasses see only real changes.
 */
#include "platform/toolkit/control.h"

#include <algorithm>

#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/menu.h"

namespace qm::ui {

// ---- Control

Control::Control(Component* owner) : Component(owner) {}

// The parent link is separate from ownership, so the container is told here even when it is not
// the owner.
Control::~Control() {
    if (parent_) parent_->RemoveControl(this);
}

void Control::SetParent(WinControl* parent) {
    if (parent == parent_) return;
    if (parent == this) throw Error("A control cannot be its own parent");
    // Climbing from the new parent catches cycles: with P holding Q, P->SetParent(Q) meets P on
    // the way up and raises.
    for (WinControl* p = parent; p; p = p->parent_) {
        if (p == this) throw Error("A control cannot be placed inside its own child");
    }
    if (parent_) parent_->RemoveControl(this);
    parent_ = parent;
    if (parent_) parent_->InsertControl(this);
}

Form* Control::ParentForm() const {
    const Control* c = this;
    while (c) {
        if (auto* f = dynamic_cast<const Form*>(c)) return const_cast<Form*>(f);
        c = c->parent_;
    }
    return nullptr;
}

void Control::SetVisible(bool visible) {
    if (visible == visible_) return;
    if (!visible) {
        // The focus leaves a control that disappears, without a chance to refuse.
        if (Form* f = ParentForm(); f && f != this) f->ForgetFocus(this);
    }
    visible_ = visible;
    VisibleChanged();
}

bool Control::Showing() const {
    // The climb stops at the first form, so that form's own containers are not checked; a control
    // on no form is never showing.
    for (const Control* c = this; c; c = c->parent_) {
        if (!c->visible_) return false;
        if (dynamic_cast<const Form*>(c)) return true;
    }
    return false;
}

void Control::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    EnabledChanged();
}

bool Control::EnabledInChain() const {
    for (const Control* c = this; c; c = c->parent_) {
        if (!c->enabled_) return false;
    }
    return true;
}

void Control::SetCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    CaptionChanged();
}

void Control::SetBounds(const Rect& bounds) {
    if (bounds == bounds_) return;
    bounds_ = bounds;
    BoundsChanged();
    // OnResize fires on any bounds change, a pure move too: going from (0,0,10,10) to (5,0,10,10)
    // still raises it.
    OnResize(*this);
}

Point Control::ClientToAncestor(Point p, const WinControl* ancestor) const {
    // Adds the offsets of this control and each container up to, but not including, the ancestor
    // or the first form. An edit at (4,5) in a panel at (10,20) on a form maps (1,1) to (15,26).
    for (const Control* c = this; c && c != ancestor && !dynamic_cast<const Form*>(c);
         c = c->parent_) {
        p.x += c->bounds_.left;
        p.y += c->bounds_.top;
    }
    return p;
}

const Font& Control::GetFont() const {
    // ParentFont starts on, so a new control uses its parent's font; without a parent it falls
    // back to its own.
    if (parent_font_ && parent_) return parent_->GetFont();
    return font_;
}

void Control::SetFont(const Font& font) {
    font_ = font;
    parent_font_ = false;
    FontChanged();
}

void Control::SetPopupMenu(PopupMenu* menu) {
    // The notice moves to the new menu so that Notification clears popup_menu_ when that menu is
    // destroyed.
    if (popup_menu_) popup_menu_->RemoveFreeNotification(this);
    popup_menu_ = menu;
    if (popup_menu_) popup_menu_->FreeNotification(this);
}

void Control::Notification(Component* removed) {
    if (removed == popup_menu_) popup_menu_ = nullptr;
}

void Control::Click() { OnClick(*this); }
void Control::DblClick() { OnDblClick(*this); }

void Control::Publish(PropertyTable& table) const {
    Component::Publish(table);
    auto* self = const_cast<Control*>(this);
    PublishCaptionVisibleEnabled(table, self);
    table.Add(
        "Hint", [self] { return Variant(self->Hint()); },
        [self](const Variant& v) { self->SetHint(v.AsText()); });
    // Left and Top are read-only as properties; the Width and Height setters keep the position.
    table.Add("Left", [self] { return Variant(self->Left()); });
    table.Add("Top", [self] { return Variant(self->Top()); });
    table.Add(
        "Width", [self] { return Variant(self->Width()); },
        [self](const Variant& v) { self->SetWidth(v.AsInteger()); });
    table.Add(
        "Height", [self] { return Variant(self->Height()); },
        [self](const Variant& v) { self->SetHeight(v.AsInteger()); });
}

Description Control::Describe() const {
    Description d = BaseDescription();
    d.caption = caption_;
    d.value = DescribeValue();
    d.visible = visible_;
    d.enabled = enabled_;
    if (!hint_.empty()) d.Set("hint", hint_);
    if (popup_menu_) d.Set("popup_menu", popup_menu_->Name());
    return d;
}

// ---- WinControl

WinControl::WinControl(Component* owner) : Control(owner) {}

WinControl::~WinControl() {
    // Children that outlive their container lose it.
    for (Control* c : controls_) c->parent_ = nullptr;
    controls_.clear();
    tab_list_.clear();
    if (Application::Exists()) Application::Current().ControlDestroyed(this);
}

void WinControl::InsertControl(Control* control) {
    controls_.push_back(control);
    // Only windowed children get a tab place, appended at the end, so tab order starts as
    // placement order.
    if (auto* w = dynamic_cast<WinControl*>(control)) tab_list_.push_back(w);
}

void WinControl::RemoveControl(Control* control) {
    // Focus inside the leaving control goes away without a chance to refuse.
    if (Form* f = ParentForm()) f->ForgetFocus(control);
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    tab_list_.erase(std::remove(tab_list_.begin(), tab_list_.end(), control), tab_list_.end());
    control->parent_ = nullptr;
}

Component& WinControl::DesignOwner() {
    if (Form* f = ParentForm()) return *f;
    return *this;
}

int64_t WinControl::Handle() const {
    // Assigned lazily on first read, hence mutable; HandleAllocated stays false until then.
    if (handle_ == 0) handle_ = Application::Current().NewHandle();
    return handle_;
}

int WinControl::TabOrder() const {
    if (!parent_) return -1;
    const auto& list = parent_->tab_list_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void WinControl::SetTabOrder(int order) {
    if (!parent_) return;
    auto& list = parent_->tab_list_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The clamp uses the list without this control: among three, SetTabOrder(10) clamps to 2, the
    // last place; a negative order becomes 0.
    order = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
}

bool WinControl::CanFocus() const { return Showing() && EnabledInChain(); }

bool WinControl::Focused() const {
    Form* f = ParentForm();
    return f && f->ActiveControl() == this;
}

bool WinControl::ContainsFocus() const {
    Form* f = ParentForm();
    if (!f) return false;
    // Climbs from the active control, so a container contains the focus of any descendant, while
    // Focused matches only the exact control.
    for (const Control* c = f->ActiveControl(); c; c = c->Parent()) {
        if (c == this) return true;
    }
    return false;
}

bool WinControl::SetFocus() {
    Form* f = ParentForm();
    if (!f) throw Error("Control " + Name() + " has no parent window");
    return f->FocusControl(this);
}

void WinControl::KeyDown(Key& key, ShiftState shift) { OnKeyDown(*this, key, shift); }
void WinControl::KeyPress(char& ch) { OnKeyPress(*this, ch); }

void WinControl::DoEnter() { OnEnter(*this); }

bool WinControl::DoExit() {
    OnExit(*this);
    // The base never refuses the exit; subclasses override it to answer false.
    return true;
}

int64_t WinControl::Perform(uint32_t msg, int64_t wparam, int64_t lparam) {
    // The result starts at 0, so a message nobody answers returns 0.
    Message m{msg, wparam, lparam, 0};
    WndProc(m);
    return m.result;
}

void WinControl::WndProc(Message& message) { OnMessage(*this, message); }

void WinControl::DescribeChildren(Description& d) const {
    for (Control* c : controls_) d.children.push_back(c->Describe());
}

Description WinControl::Describe() const {
    Description d = Control::Describe();
    d.focused = Focused();
    DescribeChildren(d);
    return d;
}

}  // namespace qm::ui
