#pragma once
// The deposit list (病人预交款管理, command 304): the deposit entries of table VBL1, opening on
// the cashier's own unsettled entries of today, with the recorded uses of receipt numbers of
// the focused entry's document beside them. Every deposit operation starts here: a new
// collection, browsing an entry and refunding one happen in the deposit bill, which opens
// modally; receipts are reprinted, previewed and designed for the focused entry.

#include <cstdint>
#include <string>

#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/action.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/style.h"
#include "ui/TCForm.h"

namespace qm {

class TFrm_QMPatient_VBLYj : public TCForm {
public:
    explicit TFrm_QMPatient_VBLYj(ui::Component* owner);
    ~TFrm_QMPatient_VBLYj() override;

    std::string ClassName() const override { return "TFrm_QMPatient_VBLYj"; }

    // Reloads the list with the current statement (刷新, F5).
    void Reload();
    // Whether the user has no private or shared batch of deposit receipts while receipts are to
    // be printed: a new collection could not be given a receipt.
    bool IsAvalidBill();
    // The focused entry's receipt in the report format chosen: preview and design.
    void M_PreviewClick();
    void M_DesignClick();

    // ---- Window state
    // Script 917 and the conditions appended to it.
    const std::string& Statement() const { return statement_; }
    // The query window's conditions, kept while the window is open.
    const std::string& SavedConditions() const { return saved_conditions_; }
    int32_t CurrentId() const { return current_id_; }
    int32_t ReportFormat() const { return report_format_; }
    // Whether the grid's context menu was opened since the last collection for a listed stay.
    bool ContextMenuOpened() const { return context_menu_opened_; }
    bool RefundPrintAllowed() const { return refund_print_; }
    bool RefundNeedsPassword() const { return refund_password_; }
    bool HoldsReprintRight() const { return reprint_right_; }

    // ---- Tables
    MemTable kbm_Yj{"kbm_Yj"};
    MemTable kbm_BillUse{"kbm_BillUse"};
    MemTable kbm_Parameters{"kbm_Parameters"};  // one user parameter at a time (field Value)
    DataSource ds_Yj{"ds_Yj"};
    DataSource ds_BillUse{"ds_BillUse"};

    // ---- Controls
    ui::Grid* cg_Yj = nullptr;
    ui::GridTableView* tv_Yj = nullptr;
    ui::Grid* cg_BillUse = nullptr;
    ui::GridTableView* tv_BillUse = nullptr;
    ui::MainMenu* mm_Main = nullptr;
    ui::PopupMenu* pm_Yj = nullptr;
    ui::BarManager* BarManager1 = nullptr;
    ui::StyleRepository* StyleRepository1 = nullptr;
    ui::Style *st_Selected = nullptr, *st_Normal = nullptr, *st_RefundEntry = nullptr,
              *st_RefundReturned = nullptr, *st_Settled = nullptr;

    // ---- Commands
    ui::ActionList* ActionList1 = nullptr;
    ui::Action *Act_PayIn = nullptr, *Act_Browse = nullptr, *Action_Delete = nullptr,
               *Act_Print = nullptr, *Act_Parameters = nullptr;
    ui::BarButton *btn_PayIn = nullptr, *btn_Browse = nullptr, *btn_Refund = nullptr,
                  *btn_Filter = nullptr, *btn_Refresh = nullptr, *btn_Print = nullptr,
                  *btn_Preview = nullptr, *btn_Design = nullptr, *btn_Parameters = nullptr,
                  *btn_Close = nullptr, *btn_Find = nullptr;
    // 报表格式: the formats of the deposit receipt, by name; their ids in ReportFormats.
    ui::BarCombo* cbb_ReportFormat = nullptr;
    ui::ImageComboBoxProperties ReportFormats;

protected:
    void LoadDesign() override;
    void FormShown() override;
    // Without the right to the program the window raises "[user]:没有权限操作[caption]." and
    // does not open; otherwise the commands the user holds no right to are hidden.
    void ProgramChanged() override;

private:
    void LinkTables();
    void CreateGrids();
    void CreateStyles();
    void CreateCommands();
    void CreateBars();
    void CreateMenus();
    void ReadSettings();

    // ---- Rows
    void RowChanged();
    void LoadBillUse(const std::string& document_no);
    ui::Style* RowStyle(int record) const;

    // ---- Commands (deposit_list_commands.cpp)
    void PayIn();
    void Browse();
    void Refund();
    bool RefundVerified();
    void Filter();
    void PrintReceipt();
    void PrintPreviewDesign(int32_t print_mode);
    void ReportFormatChosen();
    void OpenParameters();
    void FindInList();

    std::string statement_;
    std::string saved_conditions_;
    int32_t current_id_ = 0;
    int32_t report_format_ = 0;
    bool context_menu_opened_ = false;
    bool refund_print_ = false;     // parameter 120
    bool refund_password_ = false;  // parameter 128
    bool reprint_right_ = false;    // Act_PayInCanPrint
};

}  // namespace qm
