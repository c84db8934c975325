/*
 * Drives the admission list window: a ward tree on two pages at the left, the stays grid filling
 * the rest, the credit-change grid below it and a status bar. LoadDesign links the memory tables
 * to their data sources and then builds the controls. FormShown loads the ward and lookup lists,
 * expands the tree, selects the registered page and restores the grid layout. A ward click builds
 * a WHERE from the ward, the active page and the query window's extra condition, then reloads the
 * stays. A page switch only refilters the rows already loaded. Every scroll of the stays table
 * refreshes the command states and, when the admission changes, reloads its credit changes.
 */
#include "admission/TFrmQMPatient_VAA2.h"

#include <string>

#include "data/TCoreDM.h"
#include "data/TPrintPackage.h"
#include "data/TQMPrivileges.h"
#include "frame/QMUserInfo.h"
#include "frame/TQmApplication.h"
#include "platform/memtable/current_record.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/sql_text.h"
#include "platform/text/strings.h"
#include "platform/toolkit/choice_properties.h"
#include "ui/grid_layout.h"

namespace qm {
namespace {

// Script numbers handed to CoreDM().FormatScript. The ward, payment, condition and way scripts
// fill the tree and the lookup lists. The stays script gets the WHERE from ListCondition appended.
// The credit-changes script takes the patient and admission ids.
constexpr int32_t kWardScript = 590;
constexpr int32_t kStaysScript = 642;
constexpr int32_t kCreditChangesScript = 16672;
constexpr int32_t kPaymentScript = 553;
constexpr int32_t kConditionScript = 630;
constexpr int32_t kWayScript = 618;
// Report codes whose stored formats PrintPackage fills into front_sheet_format_ and
// patient_list_format_.
constexpr const char* kFrontSheetReport = "HIS.S.0000099";
constexpr const char* kPatientListReport = "HIS.S.000007";
// Tree image indexes: nodes with children or already expanded take the parent image, all others
// the leaf image.
constexpr int kImageParentNode = 15;
constexpr int kImageLeafNode = 16;

// The statuses each page lists from the database, and those it keeps once shown.
constexpr const char* kRegisteredStatuses = " a.VAE44 >= 0 and a.VAE44 <= 6 and a.VAE44 <> 5";
// Client-side filters for a page switch. The registered query loads statuses 0, 1, 2, 3, 4 and 6,
// but after a switch to 确认登记 this filter keeps only 1 to 4, so rows with status 0 or 6 drop out
// until the next reload.
constexpr const char* kRegisteredFilter = "VAE44>= 1 and VAE44<=4";
constexpr const char* kBookingFilter = "VAE44=0";

}  // namespace

TFrmQMPatient_VAA2::TFrmQMPatient_VAA2(ui::Component* owner) : TCForm(owner) {}

TFrmQMPatient_VAA2::~TFrmQMPatient_VAA2() {
    // The tables go after the controls: no row handler may run while the window is freed.
    kbm_InHosInfo.AfterScroll = nullptr;
}

// ---- Creation

void TFrmQMPatient_VAA2::LoadDesign() {
    SetCaption("病人入院管理");
    // Tables are linked to their sources first, because the tree and grids built next bind to
    // those sources.
    LinkTables();
    CreatePages();
    CreateGrids();
    CreateCommands();
    CreateBars();
    CreateMenus();
    // Only patient_list_format_ is kept afterwards; the local properties object goes out of scope.
    ui::ImageComboBoxProperties formats;
    PrintPackage().FillReportList(formats, kPatientListReport, patient_list_format_);
}

void TFrmQMPatient_VAA2::LinkTables() {
    ds_Ward.SetDataSet(&kbm_Ward);
    ds_InHosInfo.SetDataSet(&kbm_InHosInfo);
    ds_VBW1.SetDataSet(&kbm_VBW1);
    ds_PatStyle.SetDataSet(&kbm_PatStyle);
    ds_InHosCon.SetDataSet(&kbm_InHosCon);
    ds_InHosStyle.SetDataSet(&kbm_InHosStyle);
    // Every scroll of the stays table goes to RowChanged, including the one LoadStays and
    // PageChanging fire through ResumeTableEvents with kFireAfterScroll.
    kbm_InHosInfo.AfterScroll = [this](MemTable&) { RowChanged(); };
}

void TFrmQMPatient_VAA2::CreatePages() {
    pc_Ward = &Create<ui::PageControl>("pc_Ward");
    pc_Ward->SetParent(this);
    pc_Ward->SetAlign(ui::Align::Left);
    pc_Ward->SetBounds(0, 0, 180, 400);
    ts_Registered = &pc_Ward->AddPage({.name = "ts_Registered", .caption = "确认登记"});
    ts_Bookings = &pc_Ward->AddPage({.name = "ts_Bookings", .caption = "预约登记"});

    cxtree_Ward = &Create<ui::TreeList>("cxtree_Ward");
    cxtree_Ward->SetParent(ts_Registered);
    cxtree_Ward->SetAlign(ui::Align::Client);
    cxtree_Ward->SetReadOnly(true);
    // The tree is built from the flat ward table: BCK01 is the node key, BCK01A its parent, and
    // rows whose parent is -1 are the roots.
    cxtree_Ward->SetKeyField("BCK01");
    cxtree_Ward->SetParentField("BCK01A");
    cxtree_Ward->SetRootValue(Variant(-1));
    cxtree_Ward->AddColumn({.name = "tcol_BCK03", .field = "BCK03", .caption = "病区"});
    cxtree_Ward->SetDataSource(&ds_Ward);
    cxtree_Ward->OnGetNodeImageIndex = [](ui::TreeList&, ui::TreeNode& node, ui::NodeImageKind,
                                          int& index) {
        index = node.HasChildren() || node.expanded ? kImageParentNode : kImageLeafNode;
    };
    cxtree_Ward->OnClick = [this](ui::Control&) { WardClicked(); };

    // OnChanging fires before the page changes, and PageChanging depends on that to work out which
    // page is being entered.
    pc_Ward->OnChanging = [this](ui::PageControl&, bool&) { PageChanging(); };
}

void TFrmQMPatient_VAA2::CreateGrids() {
    cg_InHos = &Create<ui::Grid>("cg_InHos");
    cg_InHos->SetParent(this);
    cg_InHos->SetAlign(ui::Align::Client);
    tv_InHos = &cg_InHos->CreateView("tv_InHos");
    tv_InHos->SetDataSource(&ds_InHosInfo);
    // The list is read-only; a stay is changed only through the commands, a double click runs
    // EditStay.
    tv_InHos->OptionsData() = {
        .editing = false, .inserting = false, .deleting = false, .appending = false};
    tv_InHos->OptionsView().indicator = true;
    tv_InHos->OptionsView().indicator_row_numbers = true;
    tv_InHos->OptionsView().group_by_box = false;
    tv_InHos->OptionsView().footer = true;

    struct Column {
        const char* field;
        const char* caption;
    };
    static const Column kColumns[] = {
        {"VAE04", "登记类型"},     {"VAA01", "病人ID"},     {"Status", "病人状态"},
        {"VAA02", "会员卡"},       {"VAA04", "住院号"},     {"BCQ04B", "床号"},
        {"VAA05", "姓名"},         {"ABW02", "性别"},       {"VAE46", "年龄"},
        {"AAU02", "年龄单位"},     {"BDP02", "病人类别"},   {"ABC02", "费别"},
        {"ABJ01", "医疗付款方式"}, {"VBM04", "押金总额"},   {"VBM05", "费用总额"},
        {"YjRemain", "押金余额"},  {"IAK05", "医保号"},     {"VAA53", "担保人"},
        {"BEP05", "报警值"},       {"BEP06", "信用额度"},   {"IAA01", "险类"},
        {"VAE67", "监护人"},       {"VAE86", "介绍人"},     {"VAE11", "入院时间"},
        {"VAE88", "有效日期"},     {"BCK01A", "入院病区"},  {"BCK03", "入院科室"},
        {"BCK01C", "住院病区"},    {"InDept", "住院科室"},  {"BBY05", "护理等级"},
        {"VAE19", "次数"},         {"VAE63", "电话"},       {"VAE64", "移动电话"},
        {"VAE68", "联系人"},       {"VAE71", "联系人电话"}, {"ABO01", "入院病况"},
        {"ABR01", "入院方式"},     {"ABK02", "住院目的"},   {"VAA12", "出生日期"},
        {"VAE91", "身高"},         {"VAE89", "体重"},       {"VAE90", "入院时体重"},
        {"VAA20", "出生地址"},     {"ACC02", "国籍"},       {"VAA25", "籍贯"},
        {"ABQ02", "民族"},         {"VAA38", "学历"},       {"AAT02", "职业"},
        {"ACM02", "身份"},         {"VAE62", "常住地址"},   {"VAA15", "身份证号"},
        {"BAQ03", "工作单位"},     {"BCE03E", "登记人"},    {"VAA82", "健康卡号"},
        {"VAE92", "转院医疗机构"}, {"VAE83", "备注"},       {"VAE44", "VAE44"},
        {"VAE01", "VAE01"},
    };
    // Each column is named col_ plus its field, and the Get<ui::GridColumn> lookups below rely on
    // those names. VAA01, VAE44 and VAE01 stay hidden but are still read, VAE44 for the row
    // colours.
    for (const Column& c : kColumns) {
        const std::string field = c.field;
        tv_InHos->AddColumn({.name = "col_" + field,
                             .field = field,
                             .caption = c.caption,
                             .visible = field != "VAA01" && field != "VAE44" && field != "VAE01"});
    }

    // VAE04 holds the visit kind as 0, 1 or 2, shown as text; UpdateCommands tests the same three
    // values.
    auto& kind = Get<ui::GridColumn>("col_VAE04").SetProperties<ui::ImageComboBoxProperties>();
    kind.AddItem("住院", Variant(0));
    kind.AddItem("门诊留观", Variant(1));
    kind.AddItem("住院留观", Variant(2));
    // Makes a column a lookup that shows the text field of the list row whose key equals the cell.
    // Both ward columns share the one ward table.
    auto lookup = [this](const char* column, DataSource* list, const char* key, const char* text) {
        auto& p = Get<ui::GridColumn>(column).SetProperties<ui::LookupComboBoxProperties>();
        p.SetListSource(list);
        p.SetKeyFieldNames(key);
        p.SetListFieldNames(text);
    };
    lookup("col_ABJ01", &ds_PatStyle, "ABJ01", "ABJ02");
    lookup("col_ABO01", &ds_InHosCon, "ABO01", "ABO02");
    lookup("col_ABR01", &ds_InHosStyle, "ABR01", "ABR02");
    lookup("col_BCK01A", &ds_Ward, "BCK01", "BCK03");
    lookup("col_BCK01C", &ds_Ward, "BCK01", "BCK03");
    tv_InHos->AddFooterSummary(&Get<ui::GridColumn>("col_VAE04"), ui::SummaryKind::Count,
                               "共有:0条");
    cg_InHos->AddLevel({.name = "cglv_InHos", .caption = "病人入院信息", .view = tv_InHos});

    StyleRepository1 = &Create<ui::StyleRepository>("StyleRepository1");
    st_Status2 =
        &StyleRepository1->AddStyle({.name = "st_Status2", .text_color = ui::colors::Blue});
    st_Status4 = &StyleRepository1->AddStyle({.name = "st_Status4", .text_color = ui::colors::Red});
    // Colours a row by its hidden status column: status 2 blue, status 4 red. Any other status, or
    // a null one, keeps the default style.
    tv_InHos->OnGetContentStyle = [this](ui::GridTableView& view, int record, ui::GridColumn*,
                                         ui::Style*& style) {
        const Variant status = view.Value(record, Get<ui::GridColumn>("col_VAE44"));
        if (status.IsNull()) return;
        if (status.AsInteger() == 2) style = st_Status2;
        if (status.AsInteger() == 4) style = st_Status4;
    };
    tv_InHos->OnDblClick = [this](ui::GridTableView&) { EditStay(); };

    // The credit-change grid docks at the bottom and is fed by kbm_VBW1, which RowChanged reloads
    // for the focused admission.
    cg_VBW1 = &Create<ui::Grid>("cg_VBW1");
    cg_VBW1->SetParent(this);
    cg_VBW1->SetAlign(ui::Align::Bottom);
    cg_VBW1->SetBounds(0, 0, 600, 120);
    tv_VBW1 = &cg_VBW1->CreateView("tv_VBW1");
    tv_VBW1->SetDataSource(&ds_VBW1);
    tv_VBW1->OptionsData() = {
        .editing = false, .inserting = false, .deleting = false, .appending = false};
    static const Column kCreditColumns[] = {
        {"BEP06A", "原信用额度"}, {"BEP06B", "信用额度"}, {"BEP05A", "原报警额度"},
        {"BEP05B", "报警额度"},   {"BCE03", "变更者"},    {"VBW08", "变更时间"},
        {"VBW10", "担保人"},      {"VBW15", "担保额度"},  {"VBW14", "备注"},
    };
    for (const Column& c : kCreditColumns)
        tv_VBW1->AddColumn(
            {.name = std::string("colv_") + c.field, .field = c.field, .caption = c.caption});
    cg_VBW1->AddLevel({.name = "cglv_VBW1", .caption = "病人信用变更记录", .view = tv_VBW1});

    // Panel 0 takes the patient count from ShowCount; panel 1 takes the page caption and the ward
    // name.
    sb_Status = &Create<ui::StatusBar>("sb_Status");
    sb_Status->SetParent(this);
    sb_Status->AddPanel(200);
    sb_Status->AddPanel(300);
}

// ---- Rights

void TFrmQMPatient_VAA2::ProgramChanged() {
    if (!Privileges().HasProgram(ProgramNo())) {
        throw Error(Format("[%s]:没有权限操作[%s].",
                           {Variant(QMUserInfo::UserName()), Variant(Caption())}));
    }
    Privileges().ApplyToActions(*ActionList1);
}

// ---- Showing and loading

void TFrmQMPatient_VAA2::FormShown() {
    // The lists are loaded before the tree is expanded, so the tree has its nodes. UpdateCommands
    // runs last and, while the stays table holds no rows, disables every row command.
    TCForm::FormShown();
    LoadLists();
    cxtree_Ward->FullExpand();
    pc_Ward->SetActivePageIndex(kPageRegistered);
    ui::ImageComboBoxProperties formats;
    PrintPackage().FillReportList(formats, kFrontSheetReport, front_sheet_format_);
    LoadGridLayout(*tv_InHos);
    UpdateCommands();
}

void TFrmQMPatient_VAA2::LoadLists() {
    TCoreDM& dm = CoreDM();
    // Each list is read in full. kbm_Ward backs the tree as well as both ward lookup columns.
    dm.OpenSQLToTable(kbm_Ward, dm.FormatScript(kWardScript, {}), true, true);
    dm.OpenSQLToTable(kbm_PatStyle, dm.FormatScript(kPaymentScript, {}), true, true);
    dm.OpenSQLToTable(kbm_InHosCon, dm.FormatScript(kConditionScript, {}), true, true);
    dm.OpenSQLToTable(kbm_InHosStyle, dm.FormatScript(kWayScript, {}), true, true);
}

int TFrmQMPatient_VAA2::PagePosition() const { return pc_Ward->ActivePageIndex(); }

std::string TFrmQMPatient_VAA2::PageCaption(int page) const {
    return page == kPageBookings ? "预约登记" : "确认登记";
}

int32_t TFrmQMPatient_VAA2::WardOfTreeRow() const { return CurrentInteger(kbm_Ward, "BCK01"); }

std::string TFrmQMPatient_VAA2::WardText() const {
    Field* f = kbm_Ward.FindField("BCK03");
    // Empty when the ward table lacks BCK03 or has no rows; the status bar then shows only the
    // page caption and a dash.
    return f && HasRecords(kbm_Ward) ? f->AsString() : std::string();
}

// The WHERE the list's script takes for the current ward and page.
std::string TFrmQMPatient_VAA2::ListCondition() const {
    // Worked examples: ward 12 on 预约登记 gives " where a.BCK01C = 12 and a.VAE44 =0" plus the extra
    // condition. No ward, registered page and blank extra gives " where a.VAE44 >= 0 and a.VAE44
    // <= 6 and a.VAE44 <> 5". The extra condition is appended as it stands, so it must begin with
    // " and".
    const bool bookings = PagePosition() == kPageBookings;
    const std::string& extra = extra_condition_;
    if (current_ward_ != 0) {
        return " where a.BCK01C = " + std::to_string(current_ward_) +
               (bookings ? " and a.VAE44 =0" : std::string(" and") + kRegisteredStatuses) + extra;
    }
    const std::string statuses =
        bookings ? std::string(" a.VAE44 = 0") : std::string(kRegisteredStatuses);
    // Without a ward, "1= 1" gives the extra condition's leading " and" something to join to.
    if (!Trim(extra).empty()) return " where 1= 1" + extra + " and" + statuses;
    return " where" + statuses;
}

void TFrmQMPatient_VAA2::LoadStays(const std::string& where) {
    TCoreDM& dm = CoreDM();
    // Grid painting and table events are held while the query runs. On failure, events resume
    // without a scroll and the error passes on. On success, the count is shown and one AfterScroll
    // fires, so RowChanged reads the new focused row.
    tv_InHos->BeginUpdate();
    dm.SuspendTableEvents(kbm_InHosInfo);
    try {
        // Any filter left by PageChanging or QuickSearch is dropped first, so all freshly loaded
        // rows are shown.
        kbm_InHosInfo.SetFiltered(false);
        dm.OpenSQLToTable(kbm_InHosInfo, dm.FormatScript(kStaysScript, {}) + where, true, true);
    } catch (...) {
        dm.ResumeTableEvents(kbm_InHosInfo, 0);
        tv_InHos->EndUpdate();
        throw;
    }
    ShowCount();
    tv_InHos->EndUpdate();
    dm.ResumeTableEvents(kbm_InHosInfo, kFireAfterScroll);
}

// A page asked for by a registration, booking or acceptance is shown before the stays are read,
// so that they are read for that page: an accepted booking is found on 确认登记 at once.
void TFrmQMPatient_VAA2::Reload() {
    if (page_switch_pending_) {
        // The flag is cleared before the switch, so a requested page is applied once.
        page_switch_pending_ = false;
        pc_Ward->SetActivePageIndex(pending_page_);
    }
    LoadStays(ListCondition());
}

void TFrmQMPatient_VAA2::WardClicked() {
    // A click on an empty tree does nothing. A ward click drops the query window's extra
    // condition, so the list shows that ward alone with the page's statuses.
    if (!HasRecords(kbm_Ward)) return;
    current_ward_ = WardOfTreeRow();
    sb_Status->SetPanelText(1, PageCaption(PagePosition()) + " - " + WardText());
    extra_condition_.clear();
    Reload();
}

// The tree moves onto the page that is about to show, and the list keeps the statuses of that
// page. Runs before the change: the page index is the one being left.
void TFrmQMPatient_VAA2::PageChanging() {
    // With two pages, the page being entered is the other one: leaving 0 gives 1, and leaving 1
    // gives 0.
    const int page = PagePosition() == kPageBookings ? kPageRegistered : kPageBookings;
    // The one tree control moves between the two sheets rather than existing twice.
    cxtree_Ward->SetParent(page == kPageBookings ? ts_Bookings : ts_Registered);
    sb_Status->SetPanelText(1, PageCaption(page) + " - " + WardText());
    // Before any stays are loaded there is nothing to filter.
    if (!kbm_InHosInfo.Active()) return;
    CoreDM().SuspendTableEvents(kbm_InHosInfo);
    kbm_InHosInfo.SetFilter(page == kPageBookings ? kBookingFilter : kRegisteredFilter);
    kbm_InHosInfo.SetFiltered(true);
    // When the filter leaves no rows, no AfterScroll is fired, so RowChanged does not run and the
    // commands are updated here instead.
    CoreDM().ResumeTableEvents(kbm_InHosInfo, kbm_InHosInfo.IsEmpty() ? 0 : kFireAfterScroll);
    if (kbm_InHosInfo.IsEmpty()) {
        UpdateCommands();
        return;
    }
    ShowCount();
}

void TFrmQMPatient_VAA2::ShowCount() {
    // An inactive stays table counts as 0 patients.
    const int count = kbm_InHosInfo.Active() ? kbm_InHosInfo.RecordCount() : 0;
    sb_Status->SetPanelText(0, "当前共有病人：" + std::to_string(count) + "位");
}

// ---- Rows

void TFrmQMPatient_VAA2::RowChanged() {
    // The ids come from the hidden VAA01 and VAE01 columns. Credit changes are reread only when
    // the admission differs from the one last loaded. Because shown_admission_ starts at -1, the
    // first call loads unless the row's id is also -1.
    current_patient_ = CurrentInteger(kbm_InHosInfo, "VAA01");
    current_admission_ = CurrentInteger(kbm_InHosInfo, "VAE01");
    UpdateCommands();
    if (current_admission_ == shown_admission_) return;
    shown_admission_ = current_admission_;
    TCoreDM& dm = CoreDM();
    dm.OpenSQLToTable(kbm_VBW1,
                      dm.FormatScript(kCreditChangesScript,
                                      {Variant(current_patient_), Variant(current_admission_)}),
                      true, true);
}

void TFrmQMPatient_VAA2::UpdateCommands() {
    const bool rows = HasRecords(kbm_InHosInfo);
    // Without rows, status and kind are -1, which matches none of the tests below; every command
    // is then disabled, since each test also needs rows.
    const int32_t status = rows ? CurrentInteger(kbm_InHosInfo, "VAE44") : -1;
    const int32_t kind = rows ? CurrentInteger(kbm_InHosInfo, "VAE04") : -1;
    Act_Edit->SetEnabled(rows);
    Act_Browse->SetEnabled(rows);
    // Acceptance needs a booking (status 0). Cancel allows status 0 or 1, leave needs 4 and
    // cancelling a leave needs 6. Conversion to inpatient needs kind 1 or 2. Going back and
    // deposits need kind 0.
    for (ui::Action* a : {Act_AcceptInpatient, Act_AcceptOutObservation, Act_AcceptInObservation})
        a->SetEnabled(rows && status == 0);
    sub_Accept->SetEnabled(rows && status == 0);
    Act_Cancel->SetEnabled(rows && (status == 0 || status == 1));
    Act_OutToInpatient->SetEnabled(rows && kind == 1);
    Act_InToInpatient->SetEnabled(rows && kind == 2);
    Act_BackToOut->SetEnabled(rows && kind == 0);
    Act_BackToIn->SetEnabled(rows && kind == 0);
    Act_Leave->SetEnabled(rows && status == 4);
    Act_CancelLeave->SetEnabled(rows && status == 6);
    Act_Deposit->SetEnabled(rows && kind == 0);
    Act_Overdue->SetEnabled(rows);
    Act_AlarmValue->SetEnabled(rows);
}

// ---- Finding

void TFrmQMPatient_VAA2::QuickSearch() {
    if (!kbm_InHosInfo.Active()) return;
    // The trimmed text is wrapped in % and quoted, so "li" matches '%li%' in the inpatient number,
    // the name and both ABBR fields. The filter replaces any page filter, so it carries the page's
    // statuses itself: 0 for bookings, 1 to 4 otherwise.
    const std::string pattern = QuotedStr("%" + std::string(Trim(edt_Search->Text())) + "%");
    const std::string statuses =
        PagePosition() == kPageBookings ? " and VAE44 = 0" : " and VAE44 >= 1 and VAE44 <= 4";
    kbm_InHosInfo.SetFilter(" (VAA04 like " + pattern + " or VAA05 like " + pattern +
                            " or ABBRP like " + pattern + " or ABBRW like " + pattern + ")" +
                            statuses);
    kbm_InHosInfo.SetFiltered(true);
    ShowCount();
    // RowChanged is called directly to follow the row the filter leaves focused.
    RowChanged();
}

void TFrmQMPatient_VAA2::FindByMemberCard() {
    // No reader, a failed read, a read result other than 1, or a patient id of 0 or less ends the
    // search quietly. Opening the device and fetching the id are checked through CheckHostCall.
    ComPtr<IQMIDCard> reader = QmApplication().GetIDCardReader();
    if (!reader) return;
    int32_t opened = 0, read = 0, patient = 0;
    CheckHostCall(reader->OpenDevice("VBU_Card", opened), reader.Get());
    if (Failed(reader->ReadCard(-1, read)) || read != 1) return;
    CheckHostCall(reader->GetPatientId(patient), reader.Get());
    if (patient <= 0) return;
    // A found card lists every stay of that patient, whatever the ward, page or extra condition.
    LoadStays(" where a.VAA01 = " + std::to_string(patient));
}

}  // namespace qm
