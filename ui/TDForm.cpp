/*
 * Sets up the dialog's footer and flash frame at construction, turns Enter into Tab through the
 * CanEnterAsTab hook, and lets ValidateOK veto a close with the OK result.
 */
#include "ui/TDForm.h"

#include "frame/TQmApplication.h"
#include "platform/text/strings.h"
#include "platform/toolkit/editor.h"

namespace qm {

TDForm::TDForm(ui::Component* owner) : TQmForm(owner) {
    flash_frame_ = &Create<TAnimateControl>("");
    flash_frame_->SetParent(this);
    SetFooterHeight(42);
    SetFooterGradient(true);
}

TDForm::~TDForm() { delete flash_frame_; }

void TDForm::DoCreate() {
    // Runs before the base step so the caption icon setting is already in place when the window is
    // made.
    if (dialog_frame_) SetCaptionIcon(false);
    TQmForm::DoCreate();
}

uint32_t TDForm::ExtendedStyle() const {
    return dialog_frame_ ? (kExStyleWindowEdge | kExStyleDlgModalFrame) : 0;
}

void TDForm::CanEnterAsTab(bool& allow, ui::WinControl* control) {
    if (control && control->Tag() == -1) allow = false;
}

bool TDForm::DialogKey(ui::Key& key, ui::ShiftState shift) {
    if (key == ui::keys::Return && enter_as_tab_) {
        bool allow = true;
        ui::WinControl* control = ActiveControl();
        // The rule looks at what the user sees: the editor, not its inner edit control, and
        // the grid, not the site that holds its focus.
        if (control && StartsWith(control->ClassName(), "Tcx") && control->Parent()) {
            ui::WinControl* parent = control->Parent();
            auto* editor = dynamic_cast<ui::Editor*>(parent);
            if (editor && editor->Inner() == control) {
                control = parent;
            } else if (control->ClassName() == "TcxGridSite") {
                control = parent;
            }
        }
        CanEnterAsTab(allow, control);
        // The key is rewritten before the base call, so the platform's dialog key handling sees
        // Tab instead of Return.
        if (allow) key = ui::keys::Tab;
    }
    return TQmForm::DialogKey(key, shift);
}

bool TDForm::CloseQuery() {
    bool can_close = TQmForm::CloseQuery();
    if (can_close && GetModalResult() == ui::mr::Ok) {
        bool allow = true;
        try {
            ValidateOK(allow);
        } catch (const Abort&) {
            allow = false;
        } catch (const std::exception& e) {
            allow = false;
            QmApplication().HostMessageBox(e.what(), kMbIconError);
        }
        can_close = allow;
    }
    return can_close;
}

}  // namespace qm
