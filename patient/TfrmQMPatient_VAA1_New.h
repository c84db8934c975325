#pragma once
// The patient editor (command 309, and 修改 of the patient list): one patient master record in a
// vertical grid, demographic fields from the identity-card reader, age from the birth date and
// the birth date from the age, lookups and pickers for the coded fields. 保存 checks the
// required rows and the member card number and hands the whole record as XML to the patient
// store procedure; the window then closes with OK, or, when the database refused the record,
// stays open with it.

#include <cstdint>
#include <string>

#include "api/devices.h"
#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/action.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/style.h"
#include "platform/toolkit/vertical_grid.h"
#include "ui/TDForm.h"

namespace qm {

class TfrmQMPatient_VAA1_New : public TDForm {
public:
    explicit TfrmQMPatient_VAA1_New(ui::Component* owner);
    ~TfrmQMPatient_VAA1_New() override;

    std::string ClassName() const override { return "TfrmQMPatient_VAA1_New"; }

    // Command 309: "VAA01" (patient) and "VAA07" (visit) lines, 0 when absent; the mode is
    // "Modify" and the 显示 and 输入 menus, the member card rows and 住院号 are hidden.
    void SetCommandParam(const std::string& text) override;

    // ---- Window state, set by the opener before the window shows
    std::string ModeText =
        "Modify";             // "Modify" or "Append" (only "Append" offers the deposit rows)
    int32_t PatientId = 0;    // 0: a patient not stored yet
    int32_t WardId = 0;       // kept for the caller
    int32_t VisitId = 0;      // VAC01 of the record document
    int32_t AdmissionId = 0;  // VAE01 of the record document
    // Parameter 58 of product and program 9999: 0 counts years by calendar year, 1 by date.
    int AgeMode() const { return age_mode_; }

    // ---- Tables
    MemTable kbm_PatInfo{"kbm_PatInfo"};
    MemTable kbm_Sex{"kbm_Sex"}, kbm_Ageunit{"kbm_Ageunit"}, kbm_Nation{"kbm_Nation"},
        kbm_Bloodtype{"kbm_Bloodtype"}, kbm_Marry{"kbm_Marry"}, kbm_EduLevel{"kbm_EduLevel"},
        kbm_NationLi{"kbm_NationLi"}, kbm_WorkType{"kbm_WorkType"}, kbm_FeeStyle{"kbm_FeeStyle"},
        kbm_Payment{"kbm_Payment"}, kbm_FamliyRe{"kbm_FamliyRe"}, kbm_PayStyle{"kbm_PayStyle"};
    DataSource ds_PatInfo{"ds_PatInfo"};
    DataSource ds_Sex{"ds_Sex"}, ds_Ageunit{"ds_Ageunit"}, ds_Nation{"ds_Nation"},
        ds_Bloodtype{"ds_Bloodtype"}, ds_Marry{"ds_Marry"}, ds_EduLevel{"ds_EduLevel"},
        ds_NationLi{"ds_NationLi"}, ds_WorkType{"ds_WorkType"}, ds_FeeStyle{"ds_FeeStyle"},
        ds_Payment{"ds_Payment"}, ds_FamliyRe{"ds_FamliyRe"}, ds_PayStyle{"ds_PayStyle"};

    // ---- Controls (the editor rows are components named col_<field>)
    ui::VerticalGrid* cvg_InHos = nullptr;
    ui::VerticalGridRow *cat_Base = nullptr, *cat_Person = nullptr, *cat_Family = nullptr,
                        *cat_Unit = nullptr, *cat_Contact = nullptr, *cat_VIP = nullptr,
                        *cat_Deposit = nullptr;
    ui::VerticalGridRow *col_VAA05 = nullptr, *col_Age = nullptr, *col_VAA12 = nullptr,
                        *col_VAA15 = nullptr, *col_BDP02 = nullptr, *col_VAA02 = nullptr,
                        *col_VAA04 = nullptr;
    ui::Style* S_MustInput = nullptr;

    // ---- Commands
    ui::ActionList* ActionList1 = nullptr;
    ui::Action *Action_Save = nullptr, *Action_Cancel = nullptr;
    ui::BarManager* BarManager1 = nullptr;
    ui::BarSubItem *sub_Show = nullptr, *sub_Input = nullptr;
    ui::BarButton *btn_ShowAll = nullptr, *btn_ShowMust = nullptr, *btn_CursorAll = nullptr,
                  *btn_CursorMust = nullptr, *btn_ReadCard = nullptr;

protected:
    void LoadDesign() override;
    void DoClose(ui::CloseAction& action) override;

private:
    void LoadLookups();
    void CreateRows();
    void CreateCommands();

    // Handlers, in the order a user meets them.
    void Shown();
    void BeforePost();
    void ShowRows(bool all);
    void VisitRows(bool all);
    void IDNumberLeft();
    void ReadCard();
    void ValidateBirthDate(ui::ValidateArgs& args);
    void BirthDateChanged();
    void ValidateAge(ui::ValidateArgs& args);
    void AgeChanged();
    void AgeUnitChanged();
    void PickSimple(int32_t script_no, int32_t mode,
                    const std::vector<std::pair<std::string, std::string>>& copies);
    void PickAddress();
    void PickWorkUnit();
    void Save();
    bool RequiredRowsFilled();
    bool VipCardFree();
    // Answers whether the database took the record; a refusal has been shown.
    bool Store();
    void ConfirmDiscard(bool& can_close);

    bool IsRequired(const ui::VerticalGridRow& row) const;
    std::string SearchText() const;
    bool HasBirthDate() const;

    int age_mode_ = 0;
    // The record in the window differs from the database: its last store failed.
    bool unstored_ = false;
    ComPtr<IQMIDCard> card_reader_;
};

}  // namespace qm
