/*
 * Patient list window. A grid's five tabs share one view, and each tab loads its own list script,
 * limited to patients registered in the last week. A ward tree on the left filters the tabs whose
 * rows carry a ward. LoadDesign builds the tables, grid, tree, commands and menus in that order,
 * because each later step looks up columns, data sources or actions made by an earlier one.
 * ProgramChanged applies the user's rights to the actions, and ApplyTabLayout then sets the
 * per-tab visibility on top. Every scroll of the patient table runs RowChanged, which caches the
 * focused patient and admission ids that the commands and linked windows use.
 */
#include "patient/TFrmQMPatient_VAA1.h"

#include <memory>
#include <string>

#include "data/ReportQuery.h"
#include "data/TCoreDM.h"
#include "data/TQMPrivileges.h"
#include "data/find_dialog.h"
#include "frame/QMUserInfo.h"
#include "frame/TQmApplication.h"
#include "patient/TfrmQMPatient_VAA1_New.h"
#include "patient/window_links.h"
#include "platform/memtable/current_record.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/toolkit/choice_properties.h"
#include "ui/MsgBox.h"

namespace qm {
namespace {

// The list script of each tab, by position.
constexpr int32_t kTabScripts[] = {1280, 1276, 1277, 1278, 1279};
constexpr int32_t kWardScript = 590;
constexpr int32_t kSexScript = 592;
constexpr int32_t kPayStyleScript = 553;
constexpr int32_t kOpenStayScript = 1135;
constexpr int32_t kWithdrawScript = 1301;
constexpr int32_t kStayKindScript = 654;
// The stay status an observation patient takes when taken into hospital.
constexpr int32_t kStatusInHospital = 2;

// WardClicked and FilterByWard both run this report query.
constexpr const char* kPatientQuery = "QM.S.QueryPatient";
constexpr int kImageParentNode = 15;
constexpr int kImageLeafNode = 16;

// Only these tabs show the ward tree and the status and VAE83 columns, and only on these tabs does
// RefreshList keep the chosen ward as a filter.
bool FiltersByWard(int tab) {
    return tab == kTabInHospital || tab == kTabDischarged || tab == kTabObservation;
}

}  // namespace

TFrmQMPatient_VAA1::TFrmQMPatient_VAA1(ui::Component* owner) : TCForm(owner) {}

TFrmQMPatient_VAA1::~TFrmQMPatient_VAA1() {
    // The tables go before the controls they feed: no row handler may run meanwhile.
    kbm_Patient.AfterScroll = nullptr;
}

// ---- Creation

void TFrmQMPatient_VAA1::LoadDesign() {
    SetCaption("病人信息管理");
    // Tables come first because the grid, its lookup columns and the tree bind to their data
    // sources; commands come before menus because the menu items refer to the actions and buttons.
    LoadTables();
    CreateGrid();
    CreateWardTree();
    CreateCommands();
    CreateMenus();

    // The registration window is fixed now: a window left open over midnight keeps it.
    today_ = CoreDM().WorkstationNow().DateOnly();
    // For a current day D the condition covers VAA75 from D-7 00:00:00 to D 23:59:59, eight
    // calendar days inclusive.
    date_condition_ = " and VAA75 between '" + DateText(today_.AddDays(-7)) + " 00:00:00" + "'" +
                      " and " + "'" + DateText(today_) + " 23:59:59" + "'";

    ctree_Dept->FullExpand();
    // The tab handler is attached before the first tab is chosen, so that choice can run
    // TabChanged and load the list.
    cg_Patient->OnActiveTabChanged = [this](ui::Grid&, ui::GridLevel*) { TabChanged(); };
    cg_Patient->SetActiveLevelIndex(kTabInHospital);
}

void TFrmQMPatient_VAA1::LoadTables() {
    TCoreDM& dm = CoreDM();
    // The ward, sex and pay-style lists load once here; the patient table reloads on every
    // RefreshList.
    dm.OpenSQLToTable(kbm_Ward, GetScript(kWardScript), true, true);
    dm.OpenSQLToTable(kbm_Sex, GetScript(kSexScript), true, true);
    dm.OpenSQLToTable(kbm_PayStyle, GetScript(kPayStyleScript), true, true);
    ds_Patient.SetDataSet(&kbm_Patient);
    ds_Ward.SetDataSet(&kbm_Ward);
    ds_Sex.SetDataSet(&kbm_Sex);
    ds_PayStyle.SetDataSet(&kbm_PayStyle);
    // Every scroll of the patient table refreshes the cached ids and the action states; the
    // destructor clears this handler first.
    kbm_Patient.AfterScroll = [this](MemTable&) { RowChanged(); };
}

void TFrmQMPatient_VAA1::CreateGrid() {
    cg_Patient = &Create<ui::Grid>("cg_Patient");
    cg_Patient->SetParent(this);
    cg_Patient->SetAlign(ui::Align::Client);

    PatInfo = &cg_Patient->CreateView("PatInfo");
    PatInfo->SetDataSource(&ds_Patient);
    // The grid is read-only: rows cannot be edited, inserted, deleted or appended in it.
    PatInfo->OptionsData() = {
        .editing = false, .inserting = false, .deleting = false, .appending = false};
    PatInfo->OptionsView().indicator = true;
    PatInfo->OptionsView().indicator_row_numbers = true;
    PatInfo->OptionsView().group_by_box = false;
    PatInfo->OptionsView().footer = true;
    PatInfo->OptionsCustomize().column_filtering = false;
    PatInfo->OptionsCustomize().quick_customization = true;

    struct Column {
        const char* field;
        const char* caption;
    };
    static const Column kColumns[] = {
        {"VAA01", "病人ID"},       {"VAE44", "状态"},      {"VAA04", "住院号"},
        {"VAA03", "门诊号"},       {"VAA05", "姓名"},      {"ABW01", "性别"},
        {"VAA10", "年龄"},         {"BDP02", "病人类别"},  {"ABC02", "费别"},
        {"ABJ01", "医疗付款方式"}, {"IAK05", "医保号"},    {"IAA01", "险类"},
        {"InWard", "住院病区"},    {"InDept", "住院科室"}, {"BCQ04", "床号"},
        {"VAE11", "入院时间"},     {"ABK02", "住院目的"},  {"VAE19", "住院次数"},
        {"VAA12", "出生日期"},     {"ACC02", "国籍"},      {"ABQ02", "民族"},
        {"VAA31", "区域"},         {"VAA38", "学历"},      {"AAT02", "职业"},
        {"ACM02", "身份"},         {"VAA15", "身份证号"},  {"VAA34", "电话"},
        {"VAA33", "现住地址"},     {"BDX02", "了解途径"},  {"VAA47", "工作单位"},
        {"VAA75", "登记时间"},     {"VAE26", "出院时间"},  {"VAA64", "备注"},
        {"VAC46", "备注"},         {"VAE83", "备注"},
    };
    // Each field becomes column col_<field>, the name the rest of the window uses to find it;
    // VAA01 is hidden but still carries the caption footer.
    for (const Column& c : kColumns) {
        PatInfo->AddColumn({.name = std::string("col_") + c.field,
                            .field = c.field,
                            .caption = c.caption,
                            .visible = std::string(c.field) != "VAA01"});
    }

    // The sex and pay-style columns show the name from their lookup tables in place of the stored
    // code.
    auto& sex = Get<ui::GridColumn>("col_ABW01").SetProperties<ui::LookupComboBoxProperties>();
    sex.SetListSource(&ds_Sex);
    sex.SetKeyFieldNames("ABW01");
    sex.SetListFieldNames("ABW02");
    auto& pay = Get<ui::GridColumn>("col_ABJ01").SetProperties<ui::LookupComboBoxProperties>();
    pay.SetListSource(&ds_PayStyle);
    pay.SetKeyFieldNames("ABJ01");
    pay.SetListFieldNames("ABJ02");

    ui::SummaryItem& caption = PatInfo->AddFooterSummary(&Get<ui::GridColumn>("col_VAA01"),
                                                         ui::SummaryKind::None, "共有病人:");
    // The text of this footer is replaced by the item's Format() result, so it shows the label and
    // no summary value.
    caption.OnGetText = [](const ui::SummaryItem& item, const Variant&, std::string& text) {
        text = item.Format();
    };
    // Counts the rows under the 住院号 column with the format 0位.
    PatInfo->AddFooterSummary(&Get<ui::GridColumn>("col_VAA04"), ui::SummaryKind::Count, "0位");

    // Every tab shows the same view; a tab is known by its position only.
    cglv_All = &cg_Patient->AddLevel({.name = "cglv_All", .caption = "所有病人", .view = PatInfo});
    // Only the first level gets the view here; TabChanged sets PatInfo on each level when it
    // becomes active.
    cglv_Stay = &cg_Patient->AddLevel({.name = "cglv_Stay", .caption = "在院病人"});
    cglv_Out = &cg_Patient->AddLevel({.name = "cglv_Out", .caption = "出院病人"});
    cglv_Diag = &cg_Patient->AddLevel({.name = "cglv_Diag", .caption = "门诊病人"});
    cglv_InHos = &cg_Patient->AddLevel({.name = "cglv_InHos", .caption = "留观病人"});

    // EditPatient checks Action_Edit's visibility itself, so a double-click obeys the same right
    // as the command.
    PatInfo->OnDblClick = [this](ui::GridTableView&) { EditPatient(); };
    find_view_ = std::make_unique<GridFindView>(*PatInfo);

    sb_Status = &Create<ui::StatusBar>("sb_Status");
    sb_Status->SetParent(this);
    // One 300-wide panel at index 0, which ShowCount writes.
    sb_Status->AddPanel(300);
}

void TFrmQMPatient_VAA1::CreateWardTree() {
    ctree_Dept = &Create<ui::TreeList>("ctree_Dept");
    ctree_Dept->SetParent(this);
    ctree_Dept->SetAlign(ui::Align::Left);
    ctree_Dept->SetBounds(0, 0, 160, 400);
    ctree_Dept->SetReadOnly(true);
    // Each row links through BCK01A to its parent's BCK01, and rows whose parent value is -1 are
    // the roots.
    ctree_Dept->SetKeyField("BCK01");
    ctree_Dept->SetParentField("BCK01A");
    ctree_Dept->SetRootValue(Variant(-1));
    ctree_Dept->AddColumn({.name = "tcol_BCK03", .field = "BCK03", .caption = "病区列表"});
    ctree_Dept->SetDataSource(&ds_Ward);
    // An expanded node or a node with children gets the parent image; every other node gets the
    // leaf image.
    ctree_Dept->OnGetNodeImageIndex = [](ui::TreeList&, ui::TreeNode& node, ui::NodeImageKind,
                                         int& index) {
        index = node.HasChildren() || node.expanded ? kImageParentNode : kImageLeafNode;
    };
    // A click reloads the list for the clicked ward through the report query, not through the
    // tab's script.
    ctree_Dept->OnClick = [this](ui::Control&) { WardClicked(); };
}

void TFrmQMPatient_VAA1::CreateCommands() {
    ActionList1 = &Create<ui::ActionList>("ActionList1");
    // A hidden action counts as handled: a command the user holds no right to never runs, not
    // even by its short-cut.
    ActionList1->OnExecute = ui::ActionList::SkipInvisible;
    auto add = [this](ui::ActionDef def) -> ui::Action* { return &ActionList1->Add(def); };

    // 登记 only notes the chosen ward as the current one.
    Action_Add = add({.name = "Action_Add",
                      .caption = "登记",
                      .visible = false,
                      .on_execute = [this](ui::Action&) { current_ward_ = WardOfTreeRow(); }});
    Action_Edit = add({.name = "Action_Edit", .caption = "修改", .on_execute = [this](ui::Action&) {
                           EditPatient();
                       }});
    Action_Delete = add({.name = "Action_Delete", .caption = "删除", .visible = false});
    Action_Filter =
        add({.name = "Action_Filter", .caption = "过滤", .on_execute = [this](ui::Action&) {
                 FilterByWard();
             }});
    Action_Special = add({.name = "Action_Special", .caption = "特殊病人"});
    Action_ChangePat = add({.name = "Action_ChangePat",
                            .caption = "转为住院病人",
                            .on_execute = [this](ui::Action&) { TakeIntoHospital(); }});
    Action_Merage =
        add({.name = "Action_Merage", .caption = "病人合并", .on_execute = [this](ui::Action&) {
                 OpenMerge();
             }});
    Action_Stop =
        add({.name = "Action_Stop", .caption = "停用病人", .on_execute = [this](ui::Action&) {
                 WithdrawPatient();
             }});
    Action_Card =
        add({.name = "Action_Card", .caption = "病人卡片", .on_execute = [this](ui::Action&) {
                 OpenInformation();
             }});
    Action_Find = add({.name = "Action_Find", .caption = "查找", .on_execute = [this](ui::Action&) {
                           FindInList();
                       }});
    Action_Assure =
        add({.name = "Action_Assure", .caption = "担保", .on_execute = [this](ui::Action&) {
                 OpenGuarantees();
             }});

    BarManager1 = &Create<ui::BarManager>("BarManager1");
    ui::BarManager& bars = *BarManager1;
    auto button = [&bars](ui::BarItemDef def) -> ui::BarButton* {
        return &bars.Add<ui::BarButton>(def);
    };
    ui::BarButton* add_button = button({.name = "btn_Add", .action = Action_Add});
    ui::BarButton* edit_button = button({.name = "btn_Edit", .action = Action_Edit});
    ui::BarButton* delete_button = button({.name = "btn_Delete", .action = Action_Delete});
    ui::BarButton* filter_button = button({.name = "btn_Filter", .action = Action_Filter});
    // F5 works although the button never shows.
    Btn_Refresh = button({.name = "Btn_Refresh",
                          .caption = "刷新",
                          .shortcut = "F5",
                          .shortcut_only = true,
                          .on_click = [this](ui::BarItem&) { RefreshList(); }});
    ui::BarButton* print = button(
        {.name = "btn_Print", .caption = "打印报表", .shortcut = "Ctrl+V", .visible = false});
    ui::BarButton* preview = button(
        {.name = "btn_Preview", .caption = "预览报表", .shortcut = "Ctrl+P", .visible = false});
    ui::BarButton* design = button(
        {.name = "btn_Design", .caption = "设计报表", .shortcut = "Ctrl+D", .visible = false});
    ui::BarButton* formats =
        button({.name = "btn_ReportFormat", .caption = "报表格式", .visible = false});
    ui::BarSubItem& reports =
        bars.Add<ui::BarSubItem>({.name = "sub_Report",
                                  .caption = "报表",
                                  .visible = false,
                                  .items = {print, preview, design, formats}});
    Btn_Close = button({.name = "Btn_Close",
                        .caption = "关闭",
                        .shortcut = "Ctrl+Y",
                        .on_click = [this](ui::BarItem&) { Close(); }});
    ui::BarButton* special = button({.name = "btn_Special", .action = Action_Special});
    ui::BarButton* change = button({.name = "btn_ChangePat", .action = Action_ChangePat});
    ui::BarButton* merge = button({.name = "btn_Merage", .action = Action_Merage});
    // Shown only on the discharged tab (ApplyTabLayout); mi_InHos clicks this button, so both run
    // AdmitAgain.
    btn_InHos =
        button({.name = "btn_InHos", .caption = "入院登记", .on_click = [this](ui::BarItem&) {
                    AdmitAgain();
                }});
    ui::BarButton* stop = button({.name = "btn_Stop", .action = Action_Stop});
    // Starts hidden; RowChanged enables it only when the row's VAA76 is not empty.
    btn_CancelStop = button({.name = "btn_CancelStop", .caption = "取消停用", .visible = false});
    ui::BarButton* card = button({.name = "btn_Card", .action = Action_Card});
    // The medical-record front page of the row's stay.
    ui::BarButton* front_page =
        button({.name = "btn_FrontPage", .caption = "首页编辑", .on_click = [this](ui::BarItem&) {
                    // A row without a stay, where the admission id is 0 or below, opens nothing.
                    if (current_admission_ > 0)
                        OpenLinked(PatientLinks().OpenFrontPage, current_admission_);
                }});
    // Grid settings are offered by other windows; here they sit on no menu.
    button({.name = "btn_GridSet", .caption = "表格设置"});
    button({.name = "btn_GridDelete", .caption = "删除表格设置"});
    button({.name = "btn_GridAutoWidth", .caption = "自动宽度"});
    // The toolbar order; the three grid-setting buttons are not placed on it.
    bars.AddBar("Bar1", "工具栏",
                {add_button, edit_button, delete_button, filter_button, Btn_Refresh, &reports,
                 special, change, merge, btn_InHos, stop, btn_CancelStop, card, front_page,
                 Btn_Close});
}

void TFrmQMPatient_VAA1::CreateMenus() {
    mm_Main = &Create<ui::MainMenu>("mm_Main");
    ui::MenuItem& menu = mm_Main->Add({.name = "mi_Menu", .caption = "菜单 "});
    // The edit menu mirrors the toolbar commands through the same actions, so rights and enabled
    // states stay the same in both.
    mi_Edit = &menu.Add({.name = "mi_Edit",
                         .caption = "编辑",
                         .items = {{.name = "mi_Add", .action = Action_Add},
                                   {.name = "mi_Modify", .action = Action_Edit},
                                   {.name = "mi_Delete", .action = Action_Delete},
                                   {.name = "mi_Filter", .action = Action_Filter},
                                   {.caption = "-"},
                                   {.name = "mi_Special", .action = Action_Special},
                                   {.name = "mi_ChangePat", .action = Action_ChangePat},
                                   {.name = "mi_Merage", .action = Action_Merage},
                                   {.name = "mi_InHos",
                                    .caption = "入院登记",
                                    .on_click = [this](ui::MenuItem&) { btn_InHos->Click(); }},
                                   {.name = "mi_Stop", .action = Action_Stop},
                                   {.name = "mi_Card", .action = Action_Card}}});
    menu.Add({.name = "mi_Report", .caption = "报表", .visible = false});
    menu.Add({.name = "mi_Help",
              .caption = "帮助",
              .items = {{.name = "mi_HelpTopics", .caption = "帮助", .shortcut = "F1"},
                        {.name = "mi_About", .caption = "关于"}}});
    // Closing goes through Btn_Close, so the menu and Ctrl+Y run the same click.
    menu.Add({.name = "mi_Close", .caption = "关闭", .on_click = [this](ui::MenuItem&) {
                  Btn_Close->Click();
              }});
    SetMenu(mm_Main);

    pm_Patient = &Create<ui::PopupMenu>("pm_Patient");
    // The grid's right-click menu is filled from mi_Edit's items, which are complete by this
    // point.
    pm_Patient->Items().CopyItemsFrom(*mi_Edit);
    cg_Patient->SetPopupMenu(pm_Patient);
}

// ---- Rights

void TFrmQMPatient_VAA1::ProgramChanged() {
    // A user without the program right is stopped with an Error naming the user and the caption,
    // before any action changes.
    if (!Privileges().HasProgram(ProgramNo())) {
        throw Error(Format("[%s]:没有权限操作[%s].",
                           {Variant(QMUserInfo::UserName()), Variant(Caption())}));
    }
    // 转为住院病人 is hidden off its tab; it is judged like the others and then shown only on
    // its tab when the user holds it.
    Action_ChangePat->SetVisible(true);
    Privileges().ApplyToActions(*ActionList1);
    // The right is read from the action's visibility right after ApplyToActions and kept, because
    // ApplyTabLayout then overwrites that visibility per tab.
    may_take_into_hospital_ = Action_ChangePat->Visible();
    ApplyTabLayout(TabPosition());
}

// ---- Tabs and loading

int TFrmQMPatient_VAA1::TabPosition() const { return cg_Patient->ActiveLevelIndex(); }

void TFrmQMPatient_VAA1::TabChanged() {
    // EndUpdate runs on both the normal and the failing path; a failure skips ShowCount and is
    // passed on.
    PatInfo->BeginUpdate();
    try {
        cg_Patient->ActiveLevel()->SetView(PatInfo);
        // A tab change drops the chosen ward, so every tab starts with all its rows.
        current_ward_ = -1;
        RefreshList();
        ApplyTabLayout(TabPosition());
    } catch (...) {
        PatInfo->EndUpdate();
        throw;
    }
    PatInfo->EndUpdate();
    ShowCount();
}

// Each of the three 备注 columns belongs to one kind of tab: VAA64 to the all tab, VAC46 to
// outpatients, VAE83 to the ward tabs. On the outpatient tab, for example, the 住院号 and stay
// columns, the status and the tree hide, while VAC46 and 门诊号 show.
void TFrmQMPatient_VAA1::ApplyTabLayout(int tab) {
    const bool inpatient_tab = FiltersByWard(tab);
    Get<ui::GridColumn>("col_VAA64").SetVisible(tab == kTabAll);
    Get<ui::GridColumn>("col_VAC46").SetVisible(tab == kTabOutpatients);
    Get<ui::GridColumn>("col_VAE83").SetVisible(inpatient_tab);
    for (const char* name :
         {"col_VAA04", "col_VAE19", "col_VAE11", "col_ABK02", "col_InDept", "col_InWard"})
        Get<ui::GridColumn>(name).SetVisible(tab != kTabOutpatients);
    Get<ui::GridColumn>("col_VAA03")
        .SetVisible(tab == kTabAll || tab == kTabOutpatients || tab == kTabObservation);
    Get<ui::GridColumn>("col_VAE44").SetVisible(inpatient_tab);
    ctree_Dept->SetVisible(inpatient_tab);
    btn_InHos->SetVisible(tab == kTabDischarged);
    Get<ui::MenuItem>("mi_InHos").SetVisible(tab == kTabDischarged);
    // Shown only on the observation tab, and only when ProgramChanged found the user holds the
    // right.
    Action_ChangePat->SetVisible(tab == kTabObservation && may_take_into_hospital_);
}

void TFrmQMPatient_VAA1::RefreshList() {
    const int tab = TabPosition();
    // The old ward filter is switched off before the reload; it is set again only on a ward tab
    // with a chosen ward above 0.
    kbm_Patient.SetFiltered(false);
    TCoreDM& dm = CoreDM();
    // The tab's script, taken from kTabScripts by level position, gets the registration-date
    // condition from LoadDesign as its only parameter.
    dm.OpenSQLToTable(kbm_Patient, dm.FormatScript(kTabScripts[tab], {Variant(date_condition_)}),
                      true, true);
    if (FiltersByWard(tab) && current_ward_ > 0) {
        // For example, ward 12 gives the filter BCK01C=12.
        kbm_Patient.SetFilter("BCK01C=" + std::to_string(current_ward_));
        kbm_Patient.SetFiltered(true);
    }
    // Called directly so the cached ids and action states follow the new rows even when no scroll
    // event occurs.
    RowChanged();
}

// ---- Rows

void TFrmQMPatient_VAA1::RowChanged() {
    current_patient_ = CurrentInteger(kbm_Patient, "VAA01");
    current_admission_ = CurrentInteger(kbm_Patient, "VAE01");
    const bool has_rows = HasRecords(kbm_Patient);
    // These commands need a focused row; with an empty list they stay disabled.
    for (ui::Action* a : {Action_Edit, Action_Delete, Action_Merage, Action_Card, Action_ChangePat})
        a->SetEnabled(has_rows);
    btn_CancelStop->SetEnabled(!CurrentText(kbm_Patient, "VAA76").empty());
    // Stopping is offered only for a row whose VAA61 is 0.
    Action_Stop->SetEnabled(has_rows && CurrentInteger(kbm_Patient, "VAA61") == 0);
    ShowCount();
}

void TFrmQMPatient_VAA1::ShowCount() {
    // An inactive table counts as 0, and the panel then reads 当前共有病人：0位.
    const int count = kbm_Patient.Active() ? kbm_Patient.RecordCount() : 0;
    sb_Status->SetPanelText(0, "当前共有病人：" + std::to_string(count) + "位");
}

// ---- Ward tree and filter

int32_t TFrmQMPatient_VAA1::WardOfTreeRow() const {
    // -1 when the ward table has no rows; RefreshList treats any value of 0 or below as no ward.
    return HasRecords(kbm_Ward) ? CurrentInteger(kbm_Ward, "BCK01") : -1;
}

void TFrmQMPatient_VAA1::WardClicked() {
    // A click on a closed or empty ward table does nothing and keeps the current ward.
    if (!kbm_Ward.Active() || kbm_Ward.IsEmpty()) return;
    current_ward_ = WardOfTreeRow();
    // The query window offers the week up to today, whatever week the list was built with.
    const DateTime today = CoreDM().WorkstationNow().DateOnly();
    // For ward 12 on tab position 1 the lines are BCK01=12, Atype=1, BDate seven days before
    // today, and EDate today at 23:59:59, separated by CRLF.
    const std::string params = "BCK01=" + std::to_string(current_ward_) + "\r\n" +
                               "Atype=" + std::to_string(TabPosition()) + "\r\n" +
                               "BDate=" + today.AddDays(-7).DateTimeText() + "\r\n" +
                               "EDate=" + DateText(today) + " 23:59:59";
    // DisableControls stops the grid from following the load; EnableControls runs on both paths,
    // and a failure is passed on to the caller.
    kbm_Patient.DisableControls();
    try {
        ReportQuery::Open(kbm_Patient, kPatientQuery, false, params);
    } catch (...) {
        kbm_Patient.EnableControls();
        throw;
    }
    kbm_Patient.EnableControls();
    RowChanged();
}

void TFrmQMPatient_VAA1::FilterByWard() {
    current_ward_ = WardOfTreeRow();
    // Unlike WardClicked, no date range is passed.
    const std::string params = "BCK01=" + std::to_string(current_ward_) + "\r\n" +
                               "Atype=" + std::to_string(TabPosition());
    kbm_Patient.DisableControls();
    try {
        ReportQuery::Open(kbm_Patient, kPatientQuery, true, params);
    } catch (...) {
        kbm_Patient.EnableControls();
        throw;
    }
    kbm_Patient.EnableControls();
    RowChanged();
}

// ---- Commands on the focused patient

void TFrmQMPatient_VAA1::EditPatient() {
    // Does nothing when the edit right hides Action_Edit, which also covers double-clicks, or when
    // there is no row.
    if (!Action_Edit->Visible() || !kbm_Patient.Active() || kbm_Patient.IsEmpty()) return;
    current_patient_ = CurrentInteger(kbm_Patient, "VAA01");
    // The ward of the tree goes to the editor for its caller's use; the list's own ward filter
    // stays as the user chose it, so that the list does not lose its rows after the edit.
    const int32_t ward = WardOfTreeRow();

    // The editor is owned here and destroyed before the list reloads; its PatientId is read back
    // after ShowModal, before that destruction.
    std::unique_ptr<TfrmQMPatient_VAA1_New> editor(&ui::Form::Make<TfrmQMPatient_VAA1_New>(this));
    editor->ModeText = "Modify";
    editor->PatientId = current_patient_;
    editor->WardId = ward;
    editor->VisitId = 0;
    editor->AdmissionId = 0;
    const ui::ModalResult result = editor->ShowModal();
    const int32_t patient = editor->PatientId;
    editor.reset();
    if (result != ui::mr::Ok) return;
    RefreshList();
    // After OK the list reloads and the focus returns to the edited patient by VAA01.
    kbm_Patient.Locate("VAA01", Variant(patient));
}

void TFrmQMPatient_VAA1::AdmitAgain() {
    if (!kbm_Patient.Active() || kbm_Patient.IsEmpty()) return;
    current_patient_ = CurrentInteger(kbm_Patient, "VAA01");
    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(true);
    dm.RunScript(*query, kOpenStayScript, {Variant(current_patient_)}, 0);
    dm.ExecuteQuery(*query, true, 0, "", true, true);
    // Any row from the open-stay script means a stay not yet discharged, and the Error ends the
    // command before the admission window opens.
    if (!query->IsEmpty()) throw Error("当前病人存在还未出院的住院记录，不允许再次入院.");
    // The current ward is passed as it stands, -1 when no ward was chosen since the last tab
    // change.
    OpenLinked(PatientLinks().OpenAdmission, current_patient_, current_ward_);
}

void TFrmQMPatient_VAA1::WithdrawPatient() {
    const std::string name = CurrentText(kbm_Patient, "VAA05");
    // Any answer other than Yes leaves the patient unchanged.
    if (MsgBox("确实要停用病人[" + name + "]的信息吗？", "提示",
               ui::mb::YesNo | ui::mb::IconQuestion) != ui::mr::Yes)
        return;
    try {
        TCoreDM& dm = CoreDM();
        std::unique_ptr<Query> query = dm.NewQuery(false);
        // Uses the patient id cached by RowChanged; the list row is deleted only after the script
        // succeeds.
        dm.RunSQL(query.get(), dm.FormatScript(kWithdrawScript, {Variant(current_patient_)}), true);
        kbm_Patient.Delete();
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        MsgBox(std::string("保存失败.") + e.what(), "提示", ui::mb::IconError);
    }
}

void TFrmQMPatient_VAA1::TakeIntoHospital() {
    const std::string name = CurrentText(kbm_Patient, "VAA05");
    if (MsgBox("确实要将病人" + name + "转为住院病人吗？", "提示",
               ui::mb::YesNo | ui::mb::IconQuestion) != ui::mr::Yes)
        return;
    try {
        TCoreDM& dm = CoreDM();
        // Sets kStatusInHospital for the cached patient; the list is not reloaded, so the row
        // stays on this tab until the next refresh.
        dm.RunSQL(&dm.queCommand(),
                  dm.FormatScript(kStayKindScript,
                                  {Variant(kStatusInHospital), Variant(current_patient_)}),
                  true);
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        MsgBox(std::string("保存失败.") + e.what(), "提示", ui::mb::IconError);
    }
}

void TFrmQMPatient_VAA1::OpenMerge() {
    OpenLinked(PatientLinks().OpenMerge, current_patient_, current_admission_);
}

void TFrmQMPatient_VAA1::OpenInformation() {
    // The information window gets the row's VAE19, the 住院次数 column, rather than the admission id.
    OpenLinked(PatientLinks().OpenInformation, current_patient_,
               CurrentInteger(kbm_Patient, "VAE19"));
}

void TFrmQMPatient_VAA1::OpenGuarantees() {
    OpenLinked(PatientLinks().OpenGuarantees, current_patient_, current_admission_);
}

// Searches the grid view through the find view made in CreateGrid, with the window's caption.
void TFrmQMPatient_VAA1::FindInList() { ShowFindDialog(QmApplication(), *find_view_, Caption()); }

}  // namespace qm
