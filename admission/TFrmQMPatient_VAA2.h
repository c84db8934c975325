#pragma once
// The admission list (command 301): the stays of a ward, chosen in a tree on the two pages
// 确认登记 (registered stays) and 预约登记 (bookings), with the credit changes of the focused
// stay below. From here stays and bookings are registered, edited and browsed in the admission
// window, bookings accepted, stays converted between inpatient and observation, cancelled,
// marked as left hospital or overdue, and deposits, alarm values, the front sheet and the
// patient list reached.

#include <cstdint>
#include <string>

#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/action.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/page_control.h"
#include "platform/toolkit/status_bar.h"
#include "platform/toolkit/style.h"
#include "platform/toolkit/tree_list.h"
#include "ui/TCForm.h"

namespace qm {

// Pages of the ward tree by position.
inline constexpr int kPageRegistered = 0;  // 确认登记
inline constexpr int kPageBookings = 1;    // 预约登记

// Action types of the status statement.
enum class StayAction : int32_t {
    AcceptInpatient = 1,
    AcceptOutpatientObservation = 2,
    AcceptInpatientObservation = 3,
    InpatientObservationToInpatient = 4,
    OutpatientObservationToInpatient = 5,
    BackToOutpatientObservation = 6,
    BackToInpatientObservation = 7,
};

class TFrmQMPatient_VAA2 : public TCForm {
public:
    explicit TFrmQMPatient_VAA2(ui::Component* owner);
    ~TFrmQMPatient_VAA2() override;

    std::string ClassName() const override { return "TFrmQMPatient_VAA2"; }

    // Reloads the stays of the current ward (all wards while none is chosen) for the page
    // shown, with the query window's extra condition (刷新, F5).
    void Reload();

    // ---- Window state
    int32_t CurrentWard() const { return current_ward_; }
    int32_t CurrentPatient() const { return current_patient_; }
    int32_t CurrentAdmission() const { return current_admission_; }
    int PagePosition() const;
    // " and ..." conditions of the query window, appended to the list's WHERE.
    const std::string& ExtraCondition() const { return extra_condition_; }
    void SetExtraCondition(std::string condition) { extra_condition_ = std::move(condition); }

    // ---- Tables
    MemTable kbm_Ward{"kbm_Ward"};
    MemTable kbm_InHosInfo{"kbm_InHosInfo"};
    MemTable kbm_VBW1{"kbm_VBW1"};
    MemTable kbm_PatStyle{"kbm_PatStyle"};
    MemTable kbm_InHosCon{"kbm_InHosCon"};
    MemTable kbm_InHosStyle{"kbm_InHosStyle"};
    MemTable kbm_Parameters{"kbm_Parameters"};
    DataSource ds_Ward{"ds_Ward"};
    DataSource ds_InHosInfo{"ds_InHosInfo"};
    DataSource ds_VBW1{"ds_VBW1"};
    DataSource ds_PatStyle{"ds_PatStyle"};
    DataSource ds_InHosCon{"ds_InHosCon"};
    DataSource ds_InHosStyle{"ds_InHosStyle"};

    // ---- Controls
    ui::PageControl* pc_Ward = nullptr;
    ui::TabSheet *ts_Registered = nullptr, *ts_Bookings = nullptr;
    ui::TreeList* cxtree_Ward = nullptr;
    ui::Grid* cg_InHos = nullptr;
    ui::GridTableView* tv_InHos = nullptr;
    ui::Grid* cg_VBW1 = nullptr;
    ui::GridTableView* tv_VBW1 = nullptr;
    ui::StatusBar* sb_Status = nullptr;
    ui::MainMenu* mm_Main = nullptr;
    ui::MenuItem* mi_Edit = nullptr;
    ui::PopupMenu* pm_InHos = nullptr;
    ui::BarManager* BarManager1 = nullptr;
    ui::BarEdit* edt_Search = nullptr;
    ui::StyleRepository* StyleRepository1 = nullptr;
    ui::Style *st_Status2 = nullptr, *st_Status4 = nullptr;

    // ---- Commands
    ui::ActionList* ActionList1 = nullptr;
    ui::Action *Act_Add = nullptr, *Act_OutObservation = nullptr, *Act_InObservation = nullptr,
               *Act_Booking = nullptr, *Act_AcceptInpatient = nullptr,
               *Act_AcceptOutObservation = nullptr, *Act_AcceptInObservation = nullptr,
               *Act_Edit = nullptr, *Act_Browse = nullptr, *Act_Cancel = nullptr,
               *Act_OutToInpatient = nullptr, *Act_InToInpatient = nullptr,
               *Act_BackToOut = nullptr, *Act_BackToIn = nullptr, *Act_Leave = nullptr,
               *Act_CancelLeave = nullptr, *Act_Overdue = nullptr, *Act_Deposit = nullptr,
               *Act_AlarmValue = nullptr, *Act_Filter = nullptr, *Act_Parameters = nullptr,
               *Act_InitNumber = nullptr;
    ui::BarButton *btn_Refresh = nullptr, *btn_Close = nullptr, *btn_Search = nullptr,
                  *btn_MemberCard = nullptr;
    ui::BarSubItem* sub_Accept = nullptr;

protected:
    void LoadDesign() override;
    void FormShown() override;
    // Without the right to the program the window raises "[user]:没有权限操作[caption]." and
    // does not open; otherwise the actions the user holds no right to are hidden.
    void ProgramChanged() override;

private:
    void LinkTables();
    void CreatePages();
    void CreateGrids();
    void CreateCommands();
    void CreateBars();
    void CreateMenus();

    // ---- Loading and pages
    void LoadLists();
    std::string ListCondition() const;
    void LoadStays(const std::string& where);
    void WardClicked();
    void PageChanging();
    void RowChanged();
    void UpdateCommands();
    void ShowCount();
    void QuickSearch();
    void FindByMemberCard();
    int32_t WardOfTreeRow() const;
    std::string WardText() const;
    std::string PageCaption(int page) const;

    // ---- Commands (admission_list_commands.cpp)
    void NewStay(int32_t visit_kind);
    void NewBooking();
    void EditStay();
    void BrowseStay();
    void Accept(StayAction action);
    void Convert(StayAction action);
    void ConvertBack(StayAction action);
    void CancelAdmission();
    // Cancels the centre's registration of the focused stay when the centre holds one; false
    // when the user cancelled in the insurance component.
    bool CancelCentreRegistration();
    void SetLeft(int32_t status);
    void MarkOverdue();
    void TakeDeposit();
    void AdjustAlarmValue();
    void OpenConditions();
    void OpenParameters();
    void InitialiseInpatientNumber();
    void PrintFrontSheet(int tag);
    void PrintPatientList(int tag);
    void RunStatus(StayAction action, const char* done, const char* failed);

    int32_t current_ward_ = 0;
    int32_t current_patient_ = 0;
    int32_t current_admission_ = 0;
    int32_t shown_admission_ = -1;  // whose credit changes are loaded
    std::string extra_condition_;
    std::string saved_conditions_;  // the query window's last conditions
    int pending_page_ = 0;
    bool page_switch_pending_ = false;
    int32_t front_sheet_format_ = 0;
    int32_t patient_list_format_ = 0;
};

}  // namespace qm
