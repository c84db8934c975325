#pragma once
// The deposit parameters (参数设置 of the deposit list): the settings of the deposit bill and
// the deposit list, user parameters of product 100 under the admission programme (104004),
// and the member-card rule under the member programme (104006). 确定 stores all of them in a
// fixed order; a store that fails ends the saving there and keeps the dialog open.

#include <cstdint>
#include <string>

#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "ui/TDForm.h"

namespace qm {

class TfrmQMPatient_Pre_Param : public TDForm {
public:
    explicit TfrmQMPatient_Pre_Param(ui::Component* owner) : TDForm(owner) {}

    std::string ClassName() const override { return "TfrmQMPatient_Pre_Param"; }

    ui::CheckBox* chk_MemNoCharge = nullptr;       // 104006, 1
    ui::CheckBox* chk_Locate = nullptr;            // 104004, 115
    ui::CheckBox* chk_BackFee_Print = nullptr;     // 104004, 120
    ui::RadioGroup* crg_YjPrint = nullptr;         // 104004, 104
    ui::CheckBox* chk_AutoClearPatInfo = nullptr;  // 104004, 124
    ui::CheckBox* chk_ForbitMdPayments = nullptr;  // 104004, 125
    ui::CheckBox* chk_AutoBank = nullptr;          // 104004, 127
    ui::CheckBox* chk_CheckPeople = nullptr;       // 104004, 128
    ui::Button *btn_OK = nullptr, *btn_Cancel = nullptr;

protected:
    void LoadDesign() override;

private:
    void Showing();
    void Confirm();
    void StoreSettings();
};

}  // namespace qm
