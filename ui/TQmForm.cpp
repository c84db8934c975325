#include "ui/TQmForm.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "frame/TQmApplication.h"
#include "platform/toolkit/application.h"
#include "ui/TQmRes.h"
#include "ui/open_form_registry.h"

namespace qm {

TQmForm::TQmForm(ui::Component* owner) : TQmBaseForm(owner) {}

TQmForm::~TQmForm() {
    if (IOpenFormRegistry* registry = OpenFormRegistry()) {
        try {
            registry->RemoveOpenForm(this);
        } catch (...) {
            // A window being destroyed has no one left to report to.
        }
    }
}

void TQmForm::DoCreate() {
    // The design is loaded by now, so the caption and the class are the window's own.
    if (IOpenFormRegistry* registry = OpenFormRegistry()) registry->ApplyInputMethod(*this);
    QmApplication().WriteLog(0, ClassName(), "创建窗体", Caption());
    TQmBaseForm::DoCreate();
}

void TQmForm::SetProgramNo(int32_t command_no) {
    if (command_no == command_no_) return;
    command_no_ = command_no;
    QmApplication().GetProgramInfo(command_no, program_no_, icon_no_);
    if (icon_no_ > 0) {
        TQmGraphic icon = TQmGraphic::Icon();
        if (TQmRes* res = QmRes(); res && res->LoadIcon(icon, icon_no_, 16)) {
            window_icon_ = icon;
            SetIcon(icon.Name);
        }
    }
    ProgramChanged();
}

std::string TQmForm::GetScript(int32_t script_no) const {
    return QmApplication().GetScript(script_no);
}

void TQmForm::FormShown() { QmApplication().WriteLog(0, ClassName(), "显示窗体", Caption()); }

void TQmForm::DoClose(ui::CloseAction& action) {
    TQmBaseForm::DoClose(action);
    closed_ = true;
    QmApplication().WriteLog(0, ClassName(), "关闭窗体", Caption());
    if (!Modal()) action = ui::CloseAction::Free;
}

bool TQmForm::CloseQuery() {
    // A module that is ending closes its local modal windows with Cancel, unasked.
    if (local_modal_ && QmApplication().Terminated()) {
        SetModalResult(ui::mr::Cancel);
        return true;
    }
    return TQmBaseForm::CloseQuery();
}

void TQmForm::DoShow() {
    if (local_modal_) {
        // The platform's modal show disabled every window; only the one that was active stays so.
        for (ui::Form* form : local_disabled_) {
            const auto& forms = ui::App().Forms();
            if (std::find(forms.begin(), forms.end(), form) != forms.end()) form->SetEnabled(true);
        }
        local_disabled_.clear();
    }
    TQmBaseForm::DoShow();
}

void TQmForm::DoHide() {
    if (local_modal_) {
        ui::Form* active = ui::App().ActiveForm();
        active_at_local_end_ = active != this ? active : nullptr;
    }
    TQmBaseForm::DoHide();
}

ui::ModalResult TQmForm::ShowModalLocal() {
    closed_ = false;
    if (QmApplication().Terminated()) return ui::mr::Cancel;
    ui::Form* active = ui::App().ActiveForm();
    local_disabled_.clear();
    for (ui::Form* form : ui::App().Forms()) {
        if (form != this && form != active && form->Visible() && form->Enabled())
            local_disabled_.push_back(form);
    }
    local_modal_ = true;
    active_at_local_end_ = nullptr;
    ui::ModalResult result = ui::mr::Cancel;
    try {
        result = ui::Form::ShowModal();
    } catch (...) {
        local_modal_ = false;
        local_disabled_.clear();
        active_at_local_end_ = nullptr;
        throw;
    }
    local_modal_ = false;
    // The window that was active before comes back only when the user did not turn to another
    // one meanwhile.
    if (ui::Form* other = std::exchange(active_at_local_end_, nullptr)) {
        const auto& forms = ui::App().Forms();
        if (std::find(forms.begin(), forms.end(), other) != forms.end() && other->Visible() &&
            other->Enabled())
            ui::App().ActivateForm(other);
    }
    if (QmApplication().Terminated() || (result == ui::mr::None && closed_))
        result = ui::mr::Cancel;
    return result;
}

}  // namespace qm
