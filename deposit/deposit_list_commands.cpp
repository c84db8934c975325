// The deposit list's commands: the tool bar, menus and what each command does with the focused
// entry.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/components.h"
#include "data/TCoreDM.h"
#include "data/TQMInvoice.h"
#include "data/find_dialog.h"
#include "data/host_component.h"
#include "deposit/TFrm_QMPatient_VBLYj.h"
#include "deposit/deposit_list_settings.h"
#include "deposit/deposit_windows.h"
#include "frame/QMUserInfo.h"
#include "frame/TQmApplication.h"
#include "platform/memtable/current_record.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/variant.h"
#include "ui/MsgBox.h"
#include "ui/grid_layout.h"

namespace qm {
namespace {

// IsAvalidBill loads the user parameter under this number. Its value, or 0 when missing or not a
// number, is the third argument of the batch script.
constexpr int32_t kListBatchSetting = 100;  // a parameter handed on to the batch script
// M_PreviewClick and M_DesignClick pass these through PrintPreviewDesign as Invoice().Print's
// print_mode.
constexpr int32_t kListPreview = 1;         // print modes of the receipt object
constexpr int32_t kListDesign = 2;
// Both failure boxes of PrintReceipt put this before the exception's text.
constexpr const char* kListCallFailed = "调用失败.";

}  // namespace

// ---- Commands and bars

void TFrm_QMPatient_VBLYj::CreateCommands() {
    ActionList1 = &Create<ui::ActionList>("ActionList1");
    // A hidden action counts as handled: a command the user holds no right to never runs, not
    // even by its short-cut.
    ActionList1->OnExecute = ui::ActionList::SkipInvisible;
    // Each action ignores the Action it is handed and runs its command. The returned pointer goes
    // into a form member, so the bars and menus can bind the same action.
    auto add = [this](const char* name, const char* caption, std::function<void()> run) {
        return &ActionList1->Add(
            {.name = name, .caption = caption, .on_execute = [run](ui::Action&) { run(); }});
    };
    Act_PayIn = add("Act_PayIn", "收款", [this] { PayIn(); });
    Act_Browse = add("Act_Browse", "查阅", [this] { Browse(); });
    // Named after the refund right that the deposit bill asks for too.
    Action_Delete = add("Action_Delete", "退款", [this] { Refund(); });
    Act_Print = add("Act_Print", "打印票据", [this] { PrintReceipt(); });
    Act_Parameters = add("Act_Parameters", "参数设置", [this] { OpenParameters(); });
}

// CreateCommands must have run first, because the action-bound buttons take the Act_ and
// Action_Delete pointers here.
void TFrm_QMPatient_VBLYj::CreateBars() {
    BarManager1 = &Create<ui::BarManager>("BarManager1");
    ui::BarManager& bars = *BarManager1;
    auto button = [&bars](ui::BarItemDef def) { return &bars.Add<ui::BarButton>(def); };
    btn_PayIn = button({.name = "btn_PayIn", .action = Act_PayIn});
    btn_Browse = button({.name = "btn_Browse", .action = Act_Browse});
    btn_Refund = button({.name = "btn_Refund", .action = Action_Delete});
    // Filter, refresh, preview, design, close and find have no action, so the hidden-action rule
    // of ActionList1 does not cover them.
    btn_Filter = button(
        {.name = "btn_Filter", .caption = "过滤", .on_click = [this](ui::BarItem&) { Filter(); }});
    btn_Refresh = button({.name = "btn_Refresh",
                          .caption = "刷新",
                          .shortcut = "F5",
                          .on_click = [this](ui::BarItem&) { Reload(); }});
    btn_Preview =
        button({.name = "btn_Preview", .caption = "预览报表", .on_click = [this](ui::BarItem&) {
                    M_PreviewClick();
                }});
    btn_Design =
        button({.name = "btn_Design", .caption = "设计报表", .on_click = [this](ui::BarItem&) {
                    M_DesignClick();
                }});
    cbb_ReportFormat = &bars.Add<ui::BarCombo>({.name = "cbb_ReportFormat", .caption = "报表格式"});
    cbb_ReportFormat->OnChange = [this](ui::BarEdit&) { ReportFormatChosen(); };
    // Preview, design and the format combo are reached only through the print button's drop-down;
    // Bar1 does not list them.
    btn_Print = button({.name = "btn_Print",
                        .action = Act_Print,
                        .style = ui::BarButtonStyle::DropDown,
                        .items = {btn_Preview, btn_Design, cbb_ReportFormat}});
    btn_Parameters = button({.name = "btn_Parameters", .action = Act_Parameters});
    btn_Close = button(
        {.name = "btn_Close", .caption = "关闭", .on_click = [this](ui::BarItem&) { Close(); }});
    // Left off Bar1, this button is reached only through Ctrl+F.
    btn_Find = button({.name = "btn_Find",
                       .caption = "查找",
                       .shortcut = "Ctrl+F",
                       .shortcut_only = true,
                       .on_click = [this](ui::BarItem&) { FindInList(); }});
    bars.AddBar("Bar1", "工具条",
                {btn_PayIn, btn_Browse, btn_Refund, btn_Filter, btn_Refresh, btn_Print,
                 btn_Parameters, btn_Close});
}

void TFrm_QMPatient_VBLYj::CreateMenus() {
    mm_Main = &Create<ui::MainMenu>("mm_Main");
    ui::MenuItem& menu = mm_Main->Add({.name = "mi_Menu", .caption = "菜单"});
    menu.Add({.name = "mi_Basic",
              .caption = "基本操作",
              .items = {{.name = "mi_PayIn", .action = Act_PayIn},
                        {.name = "mi_Browse", .action = Act_Browse},
                        {.name = "mi_Refund", .action = Action_Delete},
                        {.name = "mi_Print", .action = Act_Print}}});
    menu.Add(
        {.name = "mi_Assist",
         .caption = "辅助操作",
         .items = {{.name = "mi_Filter",
                    .caption = "过滤",
                    .on_click = [this](ui::MenuItem&) { btn_Filter->Click(); }},
                   {.name = "mi_Refresh", .caption = "刷新", .on_click = [this](ui::MenuItem&) {
                        btn_Refresh->Click();
                    }}}});
    menu.Add({.name = "mi_Parameters", .action = Act_Parameters});
    menu.Add({.name = "mi_Close", .caption = "关闭", .on_click = [this](ui::MenuItem&) {
                  btn_Close->Click();
              }});
    SetMenu(mm_Main);

    pm_Yj = &Create<ui::PopupMenu>("pm_Yj");
    ui::MenuItem& items = pm_Yj->Items();
    items.Add({.name = "pmi_PayIn", .action = Act_PayIn});
    items.Add({.name = "pmi_Browse", .action = Act_Browse});
    items.Add({.name = "pmi_Refund", .action = Action_Delete});
    items.Add({.name = "pmi_Refresh", .caption = "刷新", .on_click = [this](ui::MenuItem&) {
                   btn_Refresh->Click();
               }});
    items.Add({.caption = "-"});
    // The grid layout commands for tv_Yj follow the separator, under the caption 设置表格.
    AddGridLayoutItems(items, "pmi_Grid", *tv_Yj, "设置表格");
    // A collection chosen after the menu was opened is for the focused entry's stay.
    pm_Yj->OnPopup = [this](ui::PopupMenu&) { context_menu_opened_ = true; };
    cg_Yj->SetPopupMenu(pm_Yj);
}

// ---- 收款

void TFrm_QMPatient_VBLYj::PayIn() {
    // True here means receipts are printed but the user has no usable batch, so collecting stops
    // before any bill opens.
    if (IsAvalidBill()) {
        MsgBox("请在本地设置一批私有或者共享的预交款票据！", "提示", ui::mb::IconInformation);
        return;
    }
    // With no rows, or with no popup since the last collection, a new entry is appended (id -1).
    // Otherwise the bill collects for the focused row's patient and stay, without the second
    // patient button.
    if (!HasRecords(kbm_Yj) || !context_menu_opened_) {
        OpenDepositEntry("Append", -1);
    } else {
        context_menu_opened_ = false;
        OpenDepositForStay(CurrentInteger(kbm_Yj, "VAA01"), CurrentInteger(kbm_Yj, "VAA07"), false);
    }
    // The list is reloaded whatever the dialog returned.
    Reload();
}

// Receipts are printed (print mode above 0) but script 898 finds no batch of deposit receipts
// the user may take numbers from.
bool TFrm_QMPatient_VBLYj::IsAvalidBill() {
    // Both parameters come through the same kbm_Parameters table, so the first value must be read
    // before the second load replaces it. A missing print mode becomes -10, which is not above 0,
    // so without it collecting is never blocked, even with no batch.
    TCoreDM& dm = CoreDM();
    dm.LoadUserParameters(kbm_Parameters, deposit_list::kProduct, ProgramNo(), kListBatchSetting);
    const int32_t batch_setting = IntegerOfText(CurrentText(kbm_Parameters, "Value"), 0);
    dm.LoadUserParameters(kbm_Parameters, deposit_list::kProduct, ProgramNo(),
                          deposit_list::kPrintModeParameter);
    const int32_t print_mode = IntegerOfText(CurrentText(kbm_Parameters, "Value"), -10);
    Query& batches = dm.queDataSet1();
    dm.RunSQL(&batches,
              dm.FormatScript(deposit_list::kBatchScript,
                              {Variant(deposit_list::kReceiptKind), Variant(QMUserInfo::Empid()),
                               Variant(batch_setting)}),
              false);
    return batches.IsEmpty() && print_mode > 0;
}

// ---- 查阅 and 退款

void TFrm_QMPatient_VBLYj::Browse() {
    // Browse and Refund act only on a focused row, identified by its VBL01.
    if (!HasRecords(kbm_Yj)) return;
    OpenDepositEntry("Modify", CurrentInteger(kbm_Yj, "VBL01"));
    Reload();
}

void TFrm_QMPatient_VBLYj::Refund() {
    // A row whose VAK01 is above 0 is silently skipped: no message, no bill.
    if (!HasRecords(kbm_Yj) || CurrentInteger(kbm_Yj, "VAK01") > 0) return;
    // The business password is asked only when refund_password_ is set, and a failed check opens
    // nothing.
    if (refund_password_ && !RefundVerified()) return;
    OpenDepositEntry("BackFee", CurrentInteger(kbm_Yj, "VBL01"));
    Reload();
}

// The business password, asked by the receipt component.
bool TFrm_QMPatient_VBLYj::RefundVerified() {
    // Abort is rethrown so that a cancel passes up. Any other failure to get the component is
    // shown and counts as not verified.
    ComPtr<IQMExtention> component;
    try {
        component = GetHostComponent("QM.Rate");
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        MsgBox(e.what(), ui::mb::IconError);
        return false;
    }
    std::string text;
    int32_t result = 0;
    CheckHostCall(component->Execute(kRateVerifyPassword, 0, text, result), component.Get());
    // Any result other than 1 counts as a failed verification.
    return result == 1;
}

// ---- 过滤

// The conditions replace those of the last time; cancelled, the list keeps its rows but a
// later 刷新 lists every entry of the script.
void TFrm_QMPatient_VBLYj::Filter() {
    // The statement starts again from the bare list script, so conditions never pile up. Filtering
    // " and A" and then " and B" gives script + " and B".
    statement_ = CoreDM().GetScript(deposit_list::kListScript);
    std::string conditions;
    if (OpenDepositQuery(saved_conditions_, conditions) == ui::mr::Ok) {
        statement_ += conditions;
        Reload();
    }
    // When the filtered list is empty, the receipt-use table is emptied too, so it cannot show the
    // uses of an entry that is no longer listed.
    if (kbm_Yj.Active() && kbm_Yj.IsEmpty() && kbm_BillUse.Active()) kbm_BillUse.EmptyTable();
}

// ---- 打印票据

void TFrm_QMPatient_VBLYj::PrintReceipt() {
    if (!HasRecords(kbm_Yj)) return;
    // The focused row's values are taken before the component call, and LoadBillUse later uses the
    // document number taken here.
    const int32_t entry = CurrentInteger(kbm_Yj, "VBL01");
    const int32_t stay = CurrentInteger(kbm_Yj, "VAA07");
    const int32_t place = CurrentInteger(kbm_Yj, "PARTS");
    const std::string document_no = CurrentText(kbm_Yj, "VBL02");
    ComPtr<IQMExtention> component;
    try {
        component = GetHostComponent("QM.Rate");
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        // When the component cannot be had, this box is shown and printing is skipped, but the
        // receipt uses are still reloaded below.
        MsgBox(kListCallFailed + std::string(e.what()), "提示", ui::mb::IconError);
    }
    if (component) {
        try {
            // For entry 12, stay 5 and place 0 this gives
            // "VBL01=12\r\nAType=3\r\nVAA07=5\r\nAPlace=0".
            std::string text = Format("VBL01=%d\r\nAType=%d\r\nVAA07=%d\r\nAPlace=%d",
                                      {Variant(entry), Variant(deposit_list::kReceiptKind),
                                       Variant(stay), Variant(place)});
            int32_t result = 0;
            CheckHostCall(component->Execute(kRateReprint, 0, text, result), component.Get());
            // A refusal carries its reason; the cashier must not take it for a printed receipt.
            if (result == 3) {
                std::string reason;
                component->GetLastError(reason);
                throw Error(reason);
            }
        } catch (const Abort&) {
            throw;
        } catch (const std::exception& e) {
            MsgBox(kListCallFailed + std::string(e.what()), "提示", ui::mb::IconError);
        }
    }
    // Runs whether or not the reprint succeeded, reloading the receipt-number uses of the
    // document.
    LoadBillUse(document_no);
}

// ---- 预览报表, 设计报表 and 报表格式

void TFrm_QMPatient_VBLYj::M_PreviewClick() { PrintPreviewDesign(kListPreview); }

void TFrm_QMPatient_VBLYj::M_DesignClick() { PrintPreviewDesign(kListDesign); }

void TFrm_QMPatient_VBLYj::PrintPreviewDesign(int32_t print_mode) {
    if (!HasRecords(kbm_Yj)) return;
    // The visit kind is always the inpatient one, and the report format is the last one chosen in
    // the combo.
    Invoice().Print(true, kInvoicePreviewDesign, CurrentInteger(kbm_Yj, "VAA07"),
                    CurrentInteger(kbm_Yj, "VBL01"), deposit_list::kInpatientVisit, print_mode,
                    report_format_, "", "", "");
}

// A text that names no format chooses none: the current format stays.
void TFrm_QMPatient_VBLYj::ReportFormatChosen() {
    const int index = cbb_ReportFormat->ItemIndex();
    // An index of -1 (nothing selected) also keeps the current format.
    if (index < 0) return;
    const Variant& id = ReportFormats.Items()[static_cast<size_t>(index)].value;
    if (!id.IsNull()) report_format_ = id.AsInteger();
}

// ---- Other commands

void TFrm_QMPatient_VBLYj::OpenParameters() { OpenDepositParameters(); }

// Searches the tv_Yj grid, using the window's caption for the dialog.
void TFrm_QMPatient_VBLYj::FindInList() { ShowFindDialog(QmApplication(), *tv_Yj, Caption()); }

}  // namespace qm
