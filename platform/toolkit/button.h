#pragma once
// A push button: clicking it sets its form's modal result (when it has one) and runs its
// action or OnClick. The default button answers Enter and the cancel button Esc.

#include <string>

#include "platform/toolkit/action.h"
#include "platform/toolkit/control.h"

namespace qm::ui {

struct ButtonDef {
    std::string name{};
    std::string caption{};
    Action* action = nullptr;
    ModalResult modal_result = mr::None;
    bool is_default = false;
    bool cancel = false;
    bool visible = true;
    bool enabled = true;
    Rect bounds{};
    std::string hint{};
    int64_t tag = 0;
    Event<Control&> on_click{};
};

class Button : public WinControl {
public:
    explicit Button(Component* owner);

    std::string ClassName() const override { return "TcxButton"; }
    std::string Kind() const override { return "button"; }

    // Creates a button inside `parent` (owned by the parent's form or owner).
    static Button& Add(WinControl& parent, const ButtonDef& def);

    ModalResult GetModalResult() const { return modal_result_; }
    void SetModalResult(ModalResult result) { modal_result_ = result; }
    bool Default() const { return default_; }
    void SetDefault(bool value) { default_ = value; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    Action* GetAction() const { return link_.Get(); }
    void SetAction(Action* action) { link_.Set(action); }
    // A toggle button stays down after a click until clicked again; a plain button is never
    // down. Making a button plain raises it.
    bool Toggle() const { return toggle_; }
    void SetToggle(bool value);
    bool Down() const { return down_; }
    void SetDown(bool value) { down_ = toggle_ && value; }

    // A toggle button changes its state first, so that the click sees the new one.
    void Click() override;

    Description Describe() const override;

protected:
    void Publish(PropertyTable& table) const override;

private:
    ModalResult modal_result_ = mr::None;
    bool default_ = false;
    bool cancel_ = false;
    bool toggle_ = false;
    bool down_ = false;
    ActionLink link_;
};

}  // namespace qm::ui
