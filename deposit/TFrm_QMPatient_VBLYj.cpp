#include "deposit/TFrm_QMPatient_VBLYj.h"

#include <string>
#include <vector>

#include "data/TCoreDM.h"
#include "data/TPrintPackage.h"
#include "data/TQMPrivileges.h"
#include "deposit/deposit_list_settings.h"
#include "frame/QMUserInfo.h"
#include "frame/TQmApplication.h"
#include "platform/memtable/current_record.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/sql_text.h"
#include "platform/text/variant.h"
#include "platform/toolkit/grid_view.h"
#include "ui/grid_layout.h"

namespace qm {
namespace {

// The text colour of the platform's system palette, and the grey of settled entries.
constexpr ui::Color kDepositWindowText = static_cast<ui::Color>(0xFF000008);
constexpr ui::Color kDepositSettledGrey = 0x808080;

}  // namespace

TFrm_QMPatient_VBLYj::TFrm_QMPatient_VBLYj(ui::Component* owner) : TCForm(owner) {}

TFrm_QMPatient_VBLYj::~TFrm_QMPatient_VBLYj() {
    // The tables go after the controls: no row handler may run while the window is freed.
    kbm_Yj.AfterScroll = nullptr;
}

// ---- Creation

void TFrm_QMPatient_VBLYj::LoadDesign() {
    SetCaption("病人预交款管理");
    LinkTables();
    CreateStyles();
    CreateGrids();
    CreateCommands();
    CreateBars();
    CreateMenus();
    SetProgramNo(deposit_list::kAdmissionListCommand);
    ReadSettings();
}

void TFrm_QMPatient_VBLYj::ReadSettings() {
    auto switched_on = [](int32_t param_no) {
        std::string value;
        QmApplication().ReadParameter(deposit_list::kProduct, deposit_list::kDepositProgram,
                                      param_no, deposit_list::kUserScope, value);
        return IntegerOfText(value, 0) == 1;
    };
    refund_print_ = switched_on(deposit_list::kRefundPrintParameter);
    refund_password_ = switched_on(deposit_list::kRefundPasswordParameter);

    int32_t default_format = 0;
    PrintPackage().FillReportList(ReportFormats, deposit_list::kReceiptReport, default_format);
    std::vector<std::string> names;
    for (const ui::ImageComboItem& item : ReportFormats.Items()) names.push_back(item.description);
    cbb_ReportFormat->SetItems(std::move(names));
    if (default_format > 0) {
        const int index = ReportFormats.IndexOf(Variant(default_format));
        if (index >= 0) cbb_ReportFormat->SetItemIndex(index);
        report_format_ = default_format;
    }
}

void TFrm_QMPatient_VBLYj::LinkTables() {
    ds_Yj.SetDataSet(&kbm_Yj);
    ds_BillUse.SetDataSet(&kbm_BillUse);
    kbm_Yj.AfterScroll = [this](MemTable&) { RowChanged(); };
}

void TFrm_QMPatient_VBLYj::CreateStyles() {
    StyleRepository1 = &Create<ui::StyleRepository>("StyleRepository1");
    ui::StyleRepository& styles = *StyleRepository1;
    st_Selected = &styles.AddStyle(
        {.name = "st_Selected", .color = ui::colors::Highlight, .text_color = ui::colors::White});
    st_Normal = &styles.AddStyle({.name = "st_Normal", .text_color = kDepositWindowText});
    st_RefundEntry = &styles.AddStyle({.name = "st_RefundEntry", .text_color = ui::colors::Blue});
    st_RefundReturned =
        &styles.AddStyle({.name = "st_RefundReturned", .text_color = ui::colors::Red});
    st_Settled = &styles.AddStyle({.name = "st_Settled", .text_color = kDepositSettledGrey});
}

void TFrm_QMPatient_VBLYj::CreateGrids() {
    cg_Yj = &Create<ui::Grid>("cg_Yj");
    cg_Yj->SetParent(this);
    cg_Yj->SetAlign(ui::Align::Client);
    tv_Yj = &cg_Yj->CreateView("tv_Yj");
    tv_Yj->SetDataSource(&ds_Yj);
    tv_Yj->OptionsData() = {
        .editing = false, .inserting = false, .deleting = false, .appending = false};
    tv_Yj->OptionsView().indicator = true;
    tv_Yj->OptionsView().group_by_box = false;
    tv_Yj->OptionsView().footer = true;

    struct Column {
        const char* name;
        const char* field;
        const char* caption;
        bool visible;
    };
    static const Column kColumns[] = {
        {"col_VBL02", "VBL02", "单据号", false},      {"col_VBL03", "VBL03", "票据号", true},
        {"col_VAA04", "VAA04", "住院号", true},       {"col_VAA05", "VAA05", "姓名", true},
        {"col_ABW02", "ABW02", "性别", true},         {"col_VAA10", "VAA10", "年龄", true},
        {"col_BCK03", "BCK03", "科室", true},         {"col_VBL13", "VBL13", "金额", true},
        {"col_VBM04", "VBM04", "押金总额", true},     {"col_VBM05", "VBM05", "费用总额", true},
        {"col_yjye", "yjye", "押金余额", true},       {"col_VBL14", "VBL14", "支付方式", true},
        {"col_ABJ02", "ABJ02", "医疗付款方式", true}, {"col_SettleNo", "", "结算号码", false},
        {"col_BCE03", "BCE03", "操作员", true},       {"col_VBL18", "VBL18", "操作时间", true},
        {"col_VAA01", "VAA01", "病人ID", false},      {"col_VBL12", "VBL12", "摘要", true},
        {"col_VBL05", "VBL05", "VBL05", false},       {"col_VBL01A", "VBL01A", "VBL01A", false},
        {"col_VAK01", "VAK01", "VAK01", false},
    };
    for (const Column& c : kColumns)
        tv_Yj->AddColumn(
            {.name = c.name, .field = c.field, .caption = c.caption, .visible = c.visible});

    tv_Yj->AddFooterSummary(&Get<ui::GridColumn>("col_VBL02"), ui::SummaryKind::Count, "共有:0条");
    // The amount's sum shows as its plain number, not in the money pattern.
    ui::SummaryItem& sum = tv_Yj->AddFooterSummary(&Get<ui::GridColumn>("col_VBL13"),
                                                   ui::SummaryKind::Sum, "￥,0.00;￥-,0.00");
    sum.OnGetText = [](const ui::SummaryItem&, const Variant& value, std::string& text) {
        if (!value.IsNull()) text = value.AsText();
    };
    tv_Yj->OnGetContentStyle = [this](ui::GridTableView&, int record, ui::GridColumn*,
                                      ui::Style*& style) { style = RowStyle(record); };
    tv_Yj->OnDblClick = [this](ui::GridTableView&) { Act_Browse->Execute(); };
    cg_Yj->AddLevel({.name = "cglv_Yj", .caption = "预交款信息", .view = tv_Yj});

    cg_BillUse = &Create<ui::Grid>("cg_BillUse");
    cg_BillUse->SetParent(this);
    cg_BillUse->SetAlign(ui::Align::Right);
    cg_BillUse->SetBounds(0, 0, 320, 400);
    tv_BillUse = &cg_BillUse->CreateView("tv_BillUse");
    tv_BillUse->SetDataSource(&ds_BillUse);
    tv_BillUse->OptionsData() = {
        .editing = false, .inserting = false, .deleting = false, .appending = false};
    tv_BillUse->OptionsView().group_by_box = false;
    tv_BillUse->OptionsView().footer = true;
    static const Column kUseColumns[] = {
        {"colb_FAB03", "FAB03", "票据号", true},
        {"colb_FAB04", "FAB04", "使用原因", true},
        {"colb_FAB08", "FAB08", "使用时间", true},
        {"colb_BCE03", "BCE03", "使用人", true},
    };
    for (const Column& c : kUseColumns)
        tv_BillUse->AddColumn({.name = c.name, .field = c.field, .caption = c.caption});
    tv_BillUse->AddFooterSummary(&Get<ui::GridColumn>("colb_FAB03"), ui::SummaryKind::Count,
                                 "共0个");
    cg_BillUse->AddLevel({.name = "cglv_BillUse", .caption = "票据使用记录", .view = tv_BillUse});
}

// The focused row white on the highlight; otherwise a refund entry blue, or red once it was
// given an entry of its own, and every settled entry grey whatever it is.
ui::Style* TFrm_QMPatient_VBLYj::RowStyle(int record) const {
    if (record == tv_Yj->FocusedRecordIndex()) return st_Selected;
    auto value = [&](const char* column) {
        const Variant v = tv_Yj->Value(record, Get<ui::GridColumn>(column));
        return v.IsNull() ? 0 : v.AsInteger();
    };
    if (value("col_VAK01") > 0) return st_Settled;
    if (value("col_VBL05") == 1)
        return value("col_VBL01A") > 0 ? st_RefundReturned : st_RefundEntry;
    return st_Normal;
}

// ---- Rights

void TFrm_QMPatient_VBLYj::ProgramChanged() {
    if (!Privileges().HasProgram(ProgramNo())) {
        throw Error(Format("[%s]:没有权限操作[%s].",
                           {Variant(QMUserInfo::UserName()), Variant(Caption())}));
    }
    Privileges().ApplyToActions(*ActionList1);
    reprint_right_ = Privileges().HasRight("Act_PayInCanPrint", true);
}

// ---- Showing and loading

// The cashier's own entries of today that are not settled yet. The day begins at midnight
// itself: times compare as text, and a blank after the first would leave midnight out.
void TFrm_QMPatient_VBLYj::FormShown() {
    TCForm::FormShown();
    const std::string today = CoreDM().WorkstationNow().DateText();
    statement_ = CoreDM().GetScript(deposit_list::kListScript) +
                 " and BCE01=" + std::to_string(QMUserInfo::Empid()) + " and VBL18 between " +
                 QuotedStr(today + " 00:00:00") + " and " + QuotedStr(today + " 23:59:59") +
                 " and Isnull(VAK01,0)=0 ";
    Reload();
    LoadGridLayout(*tv_Yj);  // the user's stored layout, once the columns have their data
}

// The row step runs once the rows are in, also when reading them failed.
void TFrm_QMPatient_VBLYj::Reload() {
    TCoreDM& dm = CoreDM();
    dm.SuspendTableEvents(kbm_Yj);
    try {
        dm.OpenSQLToTable(kbm_Yj, statement_, true, true);
    } catch (...) {
        dm.ResumeTableEvents(kbm_Yj, kFireAfterScroll);
        throw;
    }
    dm.ResumeTableEvents(kbm_Yj, kFireAfterScroll);
}

// ---- Rows

void TFrm_QMPatient_VBLYj::RowChanged() {
    if (!HasRecords(kbm_Yj)) return;
    current_id_ = CurrentInteger(kbm_Yj, "VBL01");
    Act_Browse->SetEnabled(true);
    // Only a collection that is not settled can be refunded.
    const bool refundable =
        CurrentInteger(kbm_Yj, "VBL05") == 0 && CurrentInteger(kbm_Yj, "VAK01") == 0;
    Action_Delete->SetEnabled(refundable);
    // An entry whose receipt was printed (VBL17) is reprinted only where a refundable entry,
    // or any entry with 预交款退费时允许打单, may be, and not by a holder of Act_PayInCanPrint;
    // every other entry may be.
    const bool printable = refundable || refund_print_;
    Act_Print->SetEnabled(CurrentInteger(kbm_Yj, "VBL17") > 0 ? printable && !reprint_right_
                                                              : true);
    LoadBillUse(CurrentText(kbm_Yj, "VBL02"));
}

void TFrm_QMPatient_VBLYj::LoadBillUse(const std::string& document_no) {
    TCoreDM& dm = CoreDM();
    dm.OpenSQLToTable(
        kbm_BillUse,
        dm.FormatScript(deposit_list::kBillUseScript, {Variant(QuotedStr(document_no))}), true,
        true);
}

}  // namespace qm
