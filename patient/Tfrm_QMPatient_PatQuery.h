#pragma once
// The conditions of the admission list (查询条件设置): an admission period, an inpatient number
// and the employee who registered the stay, turned into the condition text the list appends to
// its WHERE, and kept between openings as a small XML text the list holds.

#include <string>

#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "ui/TDForm.h"

namespace qm {

class Tfrm_QMPatient_PatQuery : public TDForm {
public:
    explicit Tfrm_QMPatient_PatQuery(ui::Component* owner);
    std::string ClassName() const override { return "Tfrm_QMPatient_PatQuery"; }

    // In: the conditions saved last time (may be empty); restored when the window shows.
    std::string SavedConditions;
    // Out, after OK: " and ..." conditions, and the conditions to save.
    std::string ConditionText() const;
    std::string ConditionsToSave() const;

    ui::DateEdit* cde_InStart = nullptr;
    ui::DateEdit* cde_InEnd = nullptr;
    ui::TextEdit* cte_WardStart = nullptr;
    ui::ButtonEdit* bte_Oper = nullptr;
    ui::CheckBox* chk_Default = nullptr;
    ui::Button *btn_OK = nullptr, *btn_Cancel = nullptr;

protected:
    void LoadDesign() override;
    void ValidateOK(bool& allow) override;

private:
    void SetDefaults();
    void Restore(const std::string& saved);
    void PickEmployee();
};

// Opens the conditions with the saved ones; on OK gives back the condition text and the
// conditions to save. Answers the modal result.
ui::ModalResult EditAdmissionConditions(std::string& saved, std::string& condition);

}  // namespace qm
