#pragma once
// A modal dialog of the module: a dialog frame without caption icon, a 42-pixel gradient footer
// for its buttons, Enter moving the focus like Tab when asked, a blinking frame to lay over a
// row that failed validation, and OK that keeps the dialog open while ValidateOK refuses.

#include <cstdint>
#include <string>

#include "platform/toolkit/keys.h"
#include "ui/TAnimateControl.h"
#include "ui/TQmForm.h"

namespace qm {

// Extended window-style bits of a dialog frame.
inline constexpr uint32_t kExStyleDlgModalFrame = 0x0001;
inline constexpr uint32_t kExStyleWindowEdge = 0x0100;

class TDForm : public TQmForm {
public:
    explicit TDForm(ui::Component* owner);
    ~TDForm() override;

    std::string ClassName() const override { return "TDForm"; }

    void SetEnterAsTab(bool flag) { enter_as_tab_ = flag; }
    bool EnterAsTab() const { return enter_as_tab_; }

    // ---- Hooks, in slot order
    // Whether Enter in `control` becomes Tab (the control is the editor, not its inner edit
    // control, and the grid, not its site). Base: a control whose tag is -1 keeps its Enter.
    virtual void CanEnterAsTab(bool& allow, ui::WinControl* control);
    // Decides whether OK may close the dialog; raising keeps it open and shows the message with
    // the error icon. Base: allow.
    virtual void ValidateOK(bool& allow) {}

    // The platform's answer; when the modal result is OK, ValidateOK decides.
    bool CloseQuery() override;
    // Enter as Tab, then the platform's dialog keys.
    bool DialogKey(ui::Key& key, ui::ShiftState shift) override;

    // A dialog frame: decided by the window's constructor, applied when the window is made.
    bool DialogFrame() const { return dialog_frame_; }
    // The extended style of the window: exactly window edge and modal frame with a dialog
    // frame, 0 otherwise.
    uint32_t ExtendedStyle() const;
    TAnimateControl& FlashFrame() const { return *flash_frame_; }

protected:
    // Descendants that want a plain frame call it in their constructor.
    void SetDialogFrame(bool flag) { dialog_frame_ = flag; }
    // Made: a dialog frame loses its caption icon.
    void DoCreate() override;

private:
    bool dialog_frame_ = true;
    bool enter_as_tab_ = false;
    TAnimateControl* flash_frame_ = nullptr;
};

}  // namespace qm
