#pragma once
// The conditions of the patient selection (查询条件设置): registration, birth, admission and
// discharge periods each when ticked, an inpatient number, sex, fee class, region, and a value
// of the kind chosen (name, visit card, outpatient number, insurance or IC card number, identity
// number). They become the condition text the list scripts append to their WHERE, and are kept
// as a small XML text for the next opening. Typed values enter the condition only as quoted
// literals compared for equality: quotes and wildcards search for themselves.

#include <string>

#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "ui/TDForm.h"

namespace qm {

class Tfrm_VAA_Query : public TDForm {
public:
    explicit Tfrm_VAA_Query(ui::Component* owner);
    ~Tfrm_VAA_Query() override;
    std::string ClassName() const override { return "Tfrm_VAA_Query"; }

    // In: the conditions saved last time (may be empty); restored when the window shows.
    std::string SavedConditions;
    // Out, after OK.
    std::string ConditionText() const;
    std::string ConditionsToSave() const;

    MemTable kbm_Sex{"kbm_Sex"};
    MemTable kbm_FeeStyle{"kbm_FeeStyle"};
    DataSource ds_Sex{"ds_Sex"};
    DataSource ds_FeeStyle{"ds_FeeStyle"};

    ui::CheckBox *chk_InDate = nullptr, *chk_BirDate = nullptr, *chk_InHosDate = nullptr,
                 *chk_OutHosDate = nullptr, *chk_Default = nullptr;
    ui::DateEdit *cde_InStart = nullptr, *cde_InEnd = nullptr, *cde_BirSrat = nullptr,
                 *cde_BirEnd = nullptr, *cde_InhosStrat = nullptr, *cde_InHosEnd = nullptr,
                 *cde_OutHosStart = nullptr, *cde_OutHosEnd = nullptr;
    ui::TextEdit *cte_InWardNo = nullptr, *cte_Value = nullptr;
    ui::LookupComboBox *clc_Sex = nullptr, *clc_FeeStyle = nullptr;
    ui::ButtonEdit* btn_Area = nullptr;
    ui::ImageComboBox* cic_IDKind = nullptr;
    ui::Button *btn_OK = nullptr, *btn_Cancel = nullptr;

protected:
    void LoadDesign() override;
    void ValidateOK(bool& allow) override;

private:
    struct DatePair {
        ui::CheckBox* check;
        ui::DateEdit* start;
        ui::DateEdit* end;
    };
    std::vector<DatePair> DatePairs() const;
    // Every control the saved conditions keep, in the window's order.
    std::vector<ui::Editor*> SavedControls() const;
    void SetDefaults();
    void Restore(const std::string& saved);
    void PickArea();
    void DateChecked(const DatePair& pair);

    bool restoring_ = false;
};

// Opens the conditions with the saved ones; on OK gives back the condition text and the
// conditions to save. Answers the modal result.
ui::ModalResult EditPatientConditions(std::string& saved, std::string& condition);

}  // namespace qm
