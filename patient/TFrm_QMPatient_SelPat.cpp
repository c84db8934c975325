/*
 * Lets the user pick one patient from a category list and hand back that patient's id. LoadDesign
 * builds the commands, the five-entry category tree and the grid, and reads the user's saved
 * conditions. Clicking a category runs that category's script under condition_, regroups the grid
 * and refreshes selected_. Row moves keep selected_ in step with the focused row. SelectPatient
 * shows the window modally and turns selected_ into text on OK.
 */
#include "patient/TFrm_QMPatient_SelPat.h"

#include "data/TCoreDM.h"
#include "data/find_dialog.h"
#include "frame/TQmApplication.h"
#include "patient/Tfrm_VAA_Query.h"
#include "platform/memtable/current_record.h"
#include "platform/text/format.h"

namespace qm {
namespace {

// Pairs a tree label with the script number that Reload formats. Reload finds the entry by
// comparing the label with the tree's text.
struct PatientCategory {
    const char* name;
    int32_t script;
};
// The categories in the tree's order, with the list script of each (the patient list's).
constexpr PatientCategory kCategories[] = {
    {"所有病人", 1280}, {"在院病人", 1276}, {"出院病人", 1277}, {"门诊病人", 1278}, {"留观病人", 1279}};

// The user's conditions are kept as one of his parameters of the patient programme.
constexpr int32_t kConditionsProduct = 100;
constexpr int32_t kConditionsProgram = 300;
constexpr int32_t kConditionsParameter = 901;

// Only these two categories have their rows grouped under ward headers.
bool GroupsByWard(const std::string& category) {
    return category == "在院病人" || category == "出院病人";
}

}  // namespace

TFrm_QMPatient_SelPat::TFrm_QMPatient_SelPat(ui::Component* owner) : TDForm(owner) {}

// Unhooks the scroll handler and both data links first, so that tearing down the table and views
// does not call back into this window.
TFrm_QMPatient_SelPat::~TFrm_QMPatient_SelPat() {
    kbm_PatInfo.AfterScroll = nullptr;
    cg_PatienTv->SetDataSource(nullptr);
    ctl_PatCate->SetDataSource(nullptr);
}

void TFrm_QMPatient_SelPat::LoadDesign() {
    SetCaption("病人选择");
    SetClientSize(820, 520);
    const DateTime today = CoreDM().WorkstationNow().DateOnly();
    // The default range covers eight calendar days: from midnight seven days ago to the last
    // second of today.
    condition_ = " and VAA75 between '" + DateText(today.AddDays(-7)) + " 00:00:00" + "'" +
                 " and " + "'" + DateText(today) + " 23:59:59" + "'";
    // The commands must exist before CreateGrid, because the grid's double-click handler runs
    // Action_OK.
    CreateCommands();
    CreateCategories();
    CreateGrid();
    ReadSavedConditions();
}

void TFrm_QMPatient_SelPat::CreateCategories() {
    kbm_PatCate.AddField("ID", FieldType::Integer);
    kbm_PatCate.AddField("ParentID", FieldType::Integer);
    kbm_PatCate.AddField("Name", FieldType::String, 20);
    kbm_PatCate.CreateTable();
    int id = 0;
    for (const PatientCategory& c : kCategories) {
        kbm_PatCate.Append();
        // The IDs run 1 to 5 in table order. The ParentID of -1 equals the tree's root value, so
        // every category is a top-level node.
        kbm_PatCate.FieldByName("ID").SetValue(Variant(++id));
        kbm_PatCate.FieldByName("ParentID").SetValue(Variant(-1));
        kbm_PatCate.FieldByName("Name").SetValue(Variant(c.name));
        kbm_PatCate.Post();
    }
    kbm_PatCate.First();
    ds_PatCate.SetDataSet(&kbm_PatCate);
    ctl_PatCate = &Create<ui::TreeList>("ctl_PatCate");
    ctl_PatCate->SetParent(this);
    ctl_PatCate->SetAlign(ui::Align::Left);
    ctl_PatCate->SetBounds(0, 0, 140, 480);
    ctl_PatCate->SetReadOnly(true);
    ctl_PatCate->SetKeyField("ID");
    ctl_PatCate->SetParentField("ParentID");
    ctl_PatCate->SetRootValue(Variant(-1));
    ctl_PatCate->AddColumn({.name = "tcol_Name", .field = "Name", .caption = "类型"});
    ctl_PatCate->SetDataSource(&ds_PatCate);
    ctl_PatCate->OnClick = [this](ui::Control&) { CategoryClicked(); };
}

void TFrm_QMPatient_SelPat::CreateGrid() {
    ds_PatInfo.SetDataSet(&kbm_PatInfo);
    cg_Patient = &Create<ui::Grid>("cg_Patient");
    cg_Patient->SetParent(this);
    cg_Patient->SetAlign(ui::Align::Client);
    cg_PatienTv = &cg_Patient->CreateView("cg_PatienTv");
    cg_PatienTv->SetDataSource(&ds_PatInfo);
    cg_PatienTv->OptionsData() = {
        .editing = false, .inserting = false, .deleting = false, .appending = false};
    cg_PatienTv->OptionsView().indicator = true;
    cg_PatienTv->OptionsView().indicator_row_numbers = true;
    struct Column {
        const char* name;
        const char* field;
        const char* caption;
    };
    static const Column kColumns[] = {
        {"col_VAA03", "VAA03", "门诊号"},    {"col_VAA04", "VAA04", "住院号"},
        {"col_Card", "", "就诊卡"},          {"col_VAA05", "VAA05", "姓名"},
        {"col_ABW02", "ABW02", "性别"},      {"col_VAA10", "VAA10", "年龄"},
        {"col_ABC02", "ABC02", "门诊费别"},  {"col_InWard", "InWard", "病区"},
        {"col_InDept", "InDept", "科室"},    {"col_BCQ04", "BCQ04", "床号"},
        {"col_VAA73", "VAA73", "入院时间"},  {"col_VAA74", "VAA74", "出院时间"},
        {"col_VAA56", "VAA56", "住院次数"},  {"col_ACC02", "ACC02", "国籍"},
        {"col_ABQ02", "ABQ02", "民族"},      {"col_VAA31", "VAA31", "区域"},
        {"col_VAA38", "VAA38", "学历"},      {"col_AAT02", "AAT02", "职业"},
        {"col_ACM02", "ACM02", "身份"},      {"col_VAA15", "VAA15", "身份证号"},
        {"col_VAA75", "VAA75", "登记时间"},
    };
    // Only the InWard column gets group index 0, so the grid starts out grouped by ward.
    for (const Column& c : kColumns)
        cg_PatienTv->AddColumn({.name = c.name,
                                .field = c.field,
                                .caption = c.caption,
                                .group_index = std::string(c.field) == "InWard" ? 0 : -1});
    cg_Patient->AddLevel({.name = "cg_PatientLevel1", .view = cg_PatienTv});
    cg_PatienTv->OnDblClick = [this](ui::GridTableView&) { Action_OK->Execute(); };
    kbm_PatInfo.AfterScroll = [this](MemTable&) { RowChanged(); };
    find_view_ = std::make_unique<GridFindView>(*cg_PatienTv);
}

void TFrm_QMPatient_SelPat::CreateCommands() {
    ActionList1 = &Create<ui::ActionList>("ActionList1");
    auto add = [this](ui::ActionDef def) { return &ActionList1->Add(def); };
    Action_Filter = add({.name = "Action_Filter",
                         .caption = "过滤",
                         .shortcut = "Ctrl+Y",
                         .on_execute = [this](ui::Action&) { EditConditions(); }});
    // find_view_ is created later, in CreateGrid. The lambda reads it only when the command runs.
    Action_Find = add({.name = "Action_Find", .caption = "定位", .on_execute = [this](ui::Action&) {
                           ShowFindDialog(QmApplication(), *find_view_, Caption());
                       }});
    Action_Refresh = add({.name = "Action_Refresh",
                          .caption = "刷新",
                          .on_execute = [this](ui::Action&) { Reload(); }});
    Action_OK = add({.name = "Action_OK",
                     .caption = "确定",
                     .shortcut = "Ctrl+E",
                     .on_execute = [this](ui::Action&) { SetModalResult(ui::mr::Ok); }});
    Action_Cancel = add({.name = "Action_Cancel",
                         .caption = "取消",
                         .shortcut = "Ctrl+Del",
                         .on_execute = [this](ui::Action&) { SetModalResult(ui::mr::Cancel); }});
    BarManager1 = &Create<ui::BarManager>("BarManager1");
    std::vector<ui::BarItem*> items;
    for (ui::Action* a : {Action_Filter, Action_Find, Action_Refresh, Action_OK, Action_Cancel})
        items.push_back(
            &BarManager1->Add<ui::BarButton>({.name = "btn_" + a->Name().substr(7), .action = a}));
    BarManager1->AddBar("Bar1", "工具栏", items);
}

// ---- Categories and loading

void TFrm_QMPatient_SelPat::CategoryClicked() {
    ui::TreeNode* node = ctl_PatCate->FocusedNode();
    if (!node) return;
    // The category is the node's displayed name. Reload and the visibility rules below compare it
    // with the labels in kCategories.
    category_ = ctl_PatCate->DisplayText(*node, *ctl_PatCate->Columns()[0]);
    Reload();
    ui::GridColumn& ward = Get<ui::GridColumn>("col_InWard");
    cg_PatienTv->BeginUpdate();
    const bool by_ward = GroupsByWard(category_);
    ward.SetGroupIndex(by_ward ? 0 : -1);
    // The ward column is hidden while the group headers already show the ward.
    ward.SetVisible(!by_ward);
    Get<ui::GridColumn>("col_VAA03")
        .SetVisible(category_ == "门诊病人" || category_ == "所有病人" || category_ == "留观病人");
    Get<ui::GridColumn>("col_VAA04")
        .SetVisible(by_ward || category_ == "所有病人");
    cg_PatienTv->EndUpdate();
    // Expands the ward groups so their rows are visible straight away.
    if (by_ward) cg_PatienTv->FullExpand();
}

void TFrm_QMPatient_SelPat::Reload() {
    for (const PatientCategory& c : kCategories) {
        if (category_ != c.name) continue;
        TCoreDM& dm = CoreDM();
        // The script receives condition_ as its only parameter.
        dm.OpenSQLToTable(kbm_PatInfo, dm.FormatScript(c.script, {Variant(condition_)}), true, true);
        // Updates selected_ from the newly loaded table, so it never points at a row of the
        // previous list.
        RowChanged();
        return;
    }
}

// Takes VAA01 from the current row of kbm_PatInfo.
void TFrm_QMPatient_SelPat::RowChanged() { selected_ = CurrentInteger(kbm_PatInfo, "VAA01"); }

// ---- Conditions

void TFrm_QMPatient_SelPat::EditConditions() {
    // Works on copies, so a cancelled dialog leaves saved_ and condition_ unchanged.
    std::string saved = saved_, condition;
    if (EditPatientConditions(saved, condition) != ui::mr::Ok) return;
    saved_ = saved;
    condition_ = condition;
    // Only the dialog's saved text is stored, under product 100, program 300, parameter 901. At
    // the next opening, condition_ starts again from LoadDesign's date range.
    CoreDM().SaveUserParameter(kConditionsProduct, kConditionsProgram, kConditionsParameter, 1, 0,
                               "Tfrm_VAA_Query", saved_, "病人选择的查询条件");
    Reload();
}

void TFrm_QMPatient_SelPat::ReadSavedConditions() {
    MemTable parameters{"kbm_Parameters"};
    CoreDM().LoadUserParameters(parameters, kConditionsProduct, kConditionsProgram,
                                kConditionsParameter);
    parameters.First();
    Field* value = parameters.FindField("Value");
    // saved_ stays empty when there is no stored row, no Value field, or a null value.
    if (!parameters.IsEmpty() && value && !value->IsNull()) saved_ = value->AsString();
}

ui::ModalResult SelectPatient(int32_t opener_value, std::string& chosen) {
    // The window has no owner. The unique_ptr destroys it when SelectPatient returns.
    std::unique_ptr<TFrm_QMPatient_SelPat> window(&ui::Form::Make<TFrm_QMPatient_SelPat>(nullptr));
    window->OpenerValue = opener_value;
    const ui::ModalResult result = window->ShowModal();
    // The id is read before the window is destroyed. If no patient was focused, it becomes "0".
    if (result == ui::mr::Ok) chosen = std::to_string(window->SelectedPatient());
    return result;
}

}  // namespace qm
