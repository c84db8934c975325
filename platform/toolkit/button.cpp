/*
 * Implements the push button. The constructor links it to an action, whose caption, enabled state,
 * visibility and hint are copied to it, and gives it a tab stop and a 75 by 25 size. Add builds a
 * button under a parent from a ButtonDef. Click toggles the button, sets the form's modal result
 * and then runs the action or OnClick. Publish exposes ModalResult as a property.
 */
#include "platform/toolkit/button.h"

#include "platform/toolkit/form.h"

namespace qm::ui {

Button::Button(Component* owner)
    : WinControl(owner), link_([this](Action& a) {
          SetCaption(a.Caption());
          SetEnabled(a.Enabled());
          SetVisible(a.Visible());
          SetHint(a.Hint());
      }) {
    SetTabStop(true);
    // This size stays unless the def gives non-empty bounds.
    SetBounds(0, 0, 75, 25);
}

Button& Button::Add(WinControl& parent, const ButtonDef& def) {
    // The button is owned by the parent's design owner and only placed inside the parent.
    Button& b = parent.DesignOwner().Create<Button>(def.name);
    b.SetParent(&parent);
    b.SetCaption(def.caption);
    b.modal_result_ = def.modal_result;
    b.default_ = def.is_default;
    b.cancel_ = def.cancel;
    b.SetVisible(def.visible);
    b.SetEnabled(def.enabled);
    if (!def.bounds.IsEmpty()) b.SetBounds(def.bounds);
    b.SetHint(def.hint);
    b.SetTag(def.tag);
    b.OnClick = def.on_click;
    if (def.action) b.SetAction(def.action);
    return b;
}

void Button::SetToggle(bool value) {
    toggle_ = value;
    if (!toggle_) down_ = false;
}

void Button::Click() {
    if (toggle_) down_ = !down_;
    if (modal_result_ != mr::None) {
        // Set before the action or OnClick runs, so either can see it.
        if (Form* f = ParentForm()) f->SetModalResult(modal_result_);
    }
    if (Action* a = GetAction()) {
        a->Execute();
    } else {
        OnClick(*this);
    }
}

void Button::Publish(PropertyTable& table) const {
    WinControl::Publish(table);
    auto* self = const_cast<Button*>(this);
    table.Add(
        "ModalResult", [self] { return Variant(self->GetModalResult()); },
        [self](const Variant& v) { self->SetModalResult(v.AsInteger()); });
}

Description Button::Describe() const {
    Description d = WinControl::Describe();
    if (default_) d.Set("default", "1");
    if (cancel_) d.Set("cancel", "1");
    if (modal_result_) d.Set("modal_result", std::to_string(modal_result_));
    if (toggle_) d.Set("down", down_ ? "1" : "0");
    return d;
}

}  // namespace qm::ui
