#pragma once
// The patient list (command 300): patients of the master index joined with their current or
// last stay, on five tabs by patient class, the inpatient tabs narrowed to one ward from the
// ward tree. From here a patient is edited, withdrawn, taken into hospital from observation or
// admitted again, and the merge, information and guarantee windows are opened.

#include <cstdint>
#include <memory>
#include <string>

#include "data/find_view.h"
#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/action.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/status_bar.h"
#include "platform/toolkit/tree_list.h"
#include "ui/TCForm.h"

namespace qm {

// Tabs of the list by position.
inline constexpr int kTabAll = 0;
inline constexpr int kTabInHospital = 1;
inline constexpr int kTabDischarged = 2;
inline constexpr int kTabOutpatients = 3;
inline constexpr int kTabObservation = 4;

class TFrmQMPatient_VAA1 : public TCForm {
public:
    explicit TFrmQMPatient_VAA1(ui::Component* owner);
    ~TFrmQMPatient_VAA1() override;

    std::string ClassName() const override { return "TFrmQMPatient_VAA1"; }

    // Reloads the current tab with the registration-date condition; on the inpatient tabs keeps
    // only the current ward's patients when a ward is chosen (the refresh command, F5).
    void RefreshList();

    // ---- Window state
    int32_t CurrentPatient() const { return current_patient_; }
    int32_t CurrentAdmission() const { return current_admission_; }
    // -1 while no ward is chosen.
    int32_t CurrentWard() const { return current_ward_; }
    // " and VAA75 between '<seven days ago> 00:00:00' and '<today> 23:59:59'", fixed at creation.
    const std::string& DateCondition() const { return date_condition_; }

    // ---- Tables
    MemTable kbm_Patient{"kbm_Patient"};
    MemTable kbm_Ward{"kbm_Ward"};
    MemTable kbm_Sex{"kbm_Sex"};
    MemTable kbm_PayStyle{"kbm_PayStyle"};
    DataSource ds_Patient{"ds_Patient"};
    DataSource ds_Ward{"ds_Ward"};
    DataSource ds_Sex{"ds_Sex"};
    DataSource ds_PayStyle{"ds_PayStyle"};

    // ---- Controls
    ui::Grid* cg_Patient = nullptr;
    ui::GridTableView* PatInfo = nullptr;
    ui::GridLevel *cglv_All = nullptr, *cglv_Stay = nullptr, *cglv_Out = nullptr,
                  *cglv_Diag = nullptr, *cglv_InHos = nullptr;
    ui::TreeList* ctree_Dept = nullptr;
    ui::StatusBar* sb_Status = nullptr;
    ui::MainMenu* mm_Main = nullptr;
    ui::MenuItem* mi_Edit = nullptr;  // the "编辑" sub-menu
    ui::PopupMenu* pm_Patient = nullptr;
    ui::BarManager* BarManager1 = nullptr;

    // ---- Commands
    ui::ActionList* ActionList1 = nullptr;
    ui::Action *Action_Add = nullptr, *Action_Edit = nullptr, *Action_Delete = nullptr,
               *Action_Filter = nullptr, *Action_Special = nullptr, *Action_ChangePat = nullptr,
               *Action_Merage = nullptr, *Action_Stop = nullptr, *Action_Card = nullptr,
               *Action_Find = nullptr, *Action_Assure = nullptr;
    ui::BarButton *Btn_Refresh = nullptr, *Btn_Close = nullptr, *btn_InHos = nullptr,
                  *btn_CancelStop = nullptr;

protected:
    void LoadDesign() override;
    // Without the right to the program the window raises "[user]:没有权限操作[caption]." and
    // does not open; otherwise the actions the user holds no right to are hidden.
    void ProgramChanged() override;

private:
    void LoadTables();
    void CreateGrid();
    void CreateWardTree();
    void CreateCommands();
    void CreateMenus();

    // Handlers, in the order a user meets them.
    void TabChanged();
    void ApplyTabLayout(int tab);
    void RowChanged();
    void ShowCount();
    void WardClicked();
    void FilterByWard();
    void EditPatient();
    void AdmitAgain();
    void WithdrawPatient();
    void TakeIntoHospital();
    void OpenMerge();
    void OpenInformation();
    void OpenGuarantees();
    void FindInList();

    int TabPosition() const;
    int32_t WardOfTreeRow() const;

    int32_t current_patient_ = 0;
    int32_t current_admission_ = 0;
    int32_t current_ward_ = -1;
    bool may_take_into_hospital_ = true;  // the user holds 转为住院病人
    std::string date_condition_;
    DateTime today_;
    std::unique_ptr<GridFindView> find_view_;
};

}  // namespace qm
