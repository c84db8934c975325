#pragma once
// Visit cards (就诊卡): the list of cards given (就诊发卡管理, command 308) and the card dialog
// (就诊卡发放) that issues a card, returns one, or shows one read-only. The number is typed
// or swiped on a magnetic reader that types it into the 卡号 row; the password is sent once
// to the issuing procedure and never kept by the window beyond the dialog.

#include <cstdint>
#include <string>

#include "platform/db/query.h"
#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/action.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/vertical_grid.h"
#include "ui/TCForm.h"
#include "ui/TDForm.h"

namespace qm {

// The dialog's modes.
inline constexpr int32_t kCardView = 1;
inline constexpr int32_t kCardReturn = 2;
inline constexpr int32_t kCardIssue = 3;
// 方式: how a card is given, and taking it back.
inline constexpr int32_t kCardKindIssue = 1;
inline constexpr int32_t kCardKindReplace = 2;
inline constexpr int32_t kCardKindExchange = 3;
inline constexpr int32_t kCardKindReturn = 4;

class Tfrm_QMpatient_Card : public TCForm {
public:
    explicit Tfrm_QMpatient_Card(ui::Component* owner);
    ~Tfrm_QMpatient_Card() override;

    std::string ClassName() const override { return "Tfrm_QMpatient_Card"; }

    // Reloads the list (刷新, F5, and after a dialog closed with OK).
    void Reload();
    // The focused row's patient.
    int32_t CurrentPatient() const { return current_patient_; }

    MemTable kbm_Card{"kbm_Card"};
    DataSource ds_Card{"ds_Card"};

    ui::Grid* cg_CardInfo = nullptr;
    ui::GridTableView* cg_CardInfoTv = nullptr;
    ui::MainMenu* mm_Main = nullptr;
    ui::BarManager* BarManager1 = nullptr;
    ui::ActionList* ActionList1 = nullptr;
    ui::Action *Action_Add = nullptr, *Action_Back = nullptr, *Action_View = nullptr,
               *Action_Refresh = nullptr, *Action_Close = nullptr, *Action_Find = nullptr;

protected:
    void LoadDesign() override;
    void FormShown() override;
    // Without the right to the program the window raises "[user]:没有权限操作[caption]." and
    // does not open; otherwise the commands the user holds no right to are hidden.
    void ProgramChanged() override;

private:
    void CreateGrid();
    void CreateCommands();
    void RowChanged();
    // Opens the dialog in `mode` for `patient`; a dialog closed with OK reloads the list.
    void OpenCard(int32_t mode, int32_t patient);

    int32_t current_patient_ = 0;
};

class Tfrm_QMPatient_Card_Edit : public TDForm {
public:
    explicit Tfrm_QMPatient_Card_Edit(ui::Component* owner);

    std::string ClassName() const override { return "Tfrm_QMPatient_Card_Edit"; }

    // Set by the opener before showing.
    int32_t Mode = kCardIssue;
    int32_t PatientId = 0;
    int32_t VisitId = 0;
    int32_t ACF01 = 0;
    std::string BDN01;

    // The fee item of the card fee (0 until the fee has been read) and the card record shown.
    int32_t FeeItemId() const { return fee_item_; }
    const std::string& CardRecordId() const { return card_record_; }
    bool ChargeOnAccount() const { return charge_on_account_; }
    // The row that failed the last check; nullptr when none did.
    ui::VerticalGridRow* FailedRow() const { return failed_row_; }

    ui::VerticalGrid* cvg_Card = nullptr;
    ui::VerticalGridRow *col_BillNo = nullptr, *col_Name = nullptr, *col_Sex = nullptr,
                        *col_Money = nullptr, *col_Fee = nullptr, *col_Methods = nullptr,
                        *col_CardNo = nullptr, *col_Password = nullptr, *col_CheckPass = nullptr,
                        *col_Fkr = nullptr, *col_FkDate = nullptr;
    ui::Button *btn_OK = nullptr, *btn_Cancel = nullptr;
    MemTable kbm_Parameters{"kbm_Parameters"};

protected:
    void LoadDesign() override;

private:
    void CreateRows();
    void Shown();
    void ReadChargeSetting();
    // The card fee of script 1444: remembers its fee item and answers its amount (0 without a
    // fee row, the fee item then left as it was).
    Variant CardFee();
    void LoadCard();
    void KindChanged();
    void PickPatient();
    void Confirm();
    bool Checked();
    void Refuse(ui::VerticalGridRow* row, const char* text);
    void Issue();
    void Return();
    // Runs the issue or return statement: "操作成功." or the error's own text.
    void RunCardStatement(Query& query);
    Variant Value(const ui::VerticalGridRow* row) const;
    void SetValue(ui::VerticalGridRow* row, const Variant& value);

    int32_t fee_item_ = 0;
    std::string card_record_;
    bool charge_on_account_ = false;
    ui::VerticalGridRow* failed_row_ = nullptr;
};

// Opens the card dialog modally; answers its modal result.
ui::ModalResult OpenCardDialog(int32_t mode, int32_t patient_id);

}  // namespace qm
