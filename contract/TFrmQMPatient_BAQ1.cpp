/*
 * Keeps two tables that feed the window. The category table feeds the tree. The unit table feeds
 * the grid and holds the units of the category under the tree's cursor. Moving the category cursor
 * runs CategoryChanged, which reloads the units. That reload in turn runs UnitChanged, which
 * enables the unit commands. Before each add or edit, the handler stores the owner id and code
 * prefix in dialog_owner_ and dialog_prefix_, and RunDialog hands them to the dialog. After OK,
 * the saved row is copied from the dialog's kbm_Record into the local table instead of reading the
 * table again from the database.
 */
#include "contract/TFrmQMPatient_BAQ1.h"

#include <memory>

#include "contract/TFrmQMPatient_BAQ1_Edit.h"
#include "contract/TFrmQMPatient_BCE1_Edit.h"
#include "data/TCoreDM.h"
#include "data/TQMPrivileges.h"
#include "data/find_dialog.h"
#include "frame/QMUserInfo.h"
#include "frame/TQmApplication.h"
#include "platform/memtable/current_record.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/toolkit/grid_view.h"
#include "ui/MsgBox.h"

namespace qm {
namespace {

constexpr int32_t kCategoriesScript = 680;
constexpr int32_t kUnitsScript = 683;
constexpr int32_t kDeleteUnitScript = 684;
// Removing a category: its units first, then the category itself.
constexpr int32_t kDeleteCategoryUnitsScript = 685;
constexpr int32_t kDeleteCategoryScript = 686;

constexpr int kImageBranchNode = 14;
constexpr int kImageLeafNode = 15;

}  // namespace

TFrmQMPatient_BAQ1::TFrmQMPatient_BAQ1(ui::Component* owner) : TCForm(owner) {}

TFrmQMPatient_BAQ1::~TFrmQMPatient_BAQ1() {
    // The tables go before the controls they feed: no row handler may run meanwhile.
    kbm_AgreeComC.AfterScroll = nullptr;
    kbm_AgreeCom.AfterScroll = nullptr;
}

// ---- Creation

void TFrmQMPatient_BAQ1::LoadDesign() {
    // The caption also appears in the no-rights error raised by ProgramChanged and is passed as
    // the title of the find dialog.
    SetCaption("合约单位管理");
    ds_AgreeComC.SetDataSet(&kbm_AgreeComC);
    ds_AgreeCom.SetDataSet(&kbm_AgreeCom);
    // These two handlers chain the loads: a category scroll reloads the units, and a unit scroll
    // updates which commands are enabled.
    kbm_AgreeComC.AfterScroll = [this](MemTable&) { CategoryChanged(); };
    kbm_AgreeCom.AfterScroll = [this](MemTable&) { UnitChanged(); };
    CreateTree();
    CreateGrid();
    CreateCommands();
    CreateMenus();
    // Runs last, because resuming its table events fires CategoryChanged, which uses the actions
    // and the grid view; before CreateTree, CreateGrid and CreateCommands those pointers are still
    // null.
    LoadCategories();
}

void TFrmQMPatient_BAQ1::CreateTree() {
    DbTree_BodyC = &Create<ui::TreeList>("DbTree_BodyC");
    DbTree_BodyC->SetParent(this);
    DbTree_BodyC->SetAlign(ui::Align::Left);
    DbTree_BodyC->SetBounds(0, 0, 180, 400);
    DbTree_BodyC->SetReadOnly(true);
    DbTree_BodyC->SetKeyField("BEC01");
    DbTree_BodyC->SetParentField("BEC01A");
    DbTree_BodyC->SetRootValue(Variant(-1));
    DbTree_BodyC->AddColumn({.name = "tcol_BEC03", .field = "BEC03", .caption = "分类"});
    DbTree_BodyC->SetDataSource(&ds_AgreeComC);
    DbTree_BodyC->OnGetNodeImageIndex = [](ui::TreeList&, ui::TreeNode& node, ui::NodeImageKind,
                                           int& index) {
        // A node with children, or one shown expanded, gets the branch image; every other node
        // gets the leaf image.
        index = node.HasChildren() || node.expanded ? kImageBranchNode : kImageLeafNode;
    };
}

void TFrmQMPatient_BAQ1::CreateGrid() {
    cg_AgreeCom = &Create<ui::Grid>("cg_AgreeCom");
    cg_AgreeCom->SetParent(this);
    cg_AgreeCom->SetAlign(ui::Align::Client);
    cg_AgreeComTv = &cg_AgreeCom->CreateView("cg_AgreeComTv");
    cg_AgreeComTv->SetDataSource(&ds_AgreeCom);
    // The grid never edits in place; units change only through the dialogs opened by the actions.
    cg_AgreeComTv->OptionsData() = {
        .editing = false, .inserting = false, .deleting = false, .appending = false};
    cg_AgreeComTv->OptionsView().indicator = true;
    cg_AgreeComTv->OptionsView().indicator_row_numbers = true;
    cg_AgreeComTv->OptionsView().footer = true;
    struct UnitColumn {
        const char* field;
        const char* caption;
    };
    static const UnitColumn kColumns[] = {
        {"BAQ03", "名称"},     {"BAQ02", "编码"},     {"ABBRP", "拼音码"},
        {"ABBRW", "五笔码"},   {"BAQ10", "地址"},     {"BAQ08", "电话"},
        {"BAQ12", "开户银行"}, {"BAQ13", "帐号"},     {"BAQ15", "联系人"},
        {"BAQ16", "联系电话"}, {"BAQ17", "移动电话"}, {"BAQ18", "电子邮箱"},
        {"BAQ20", "创建日期"}, {"BAQ21", "有效日期"}, {"BAQ19", "备注"},
    };
    // Each column is named "col_" plus its field, for example col_BAQ03, and the footer summary
    // below looks up that name. Renaming a field here breaks that lookup.
    for (const UnitColumn& c : kColumns)
        cg_AgreeComTv->AddColumn(
            {.name = std::string("col_") + c.field, .field = c.field, .caption = c.caption});
    cg_AgreeComTv->AddFooterSummary(&Get<ui::GridColumn>("col_BAQ03"), ui::SummaryKind::Count,
                                    "共有:0条");
    // Goes through the action, the same path the toolbar button and the menu item use, rather than
    // calling EditUnit directly.
    cg_AgreeComTv->OnDblClick = [this](ui::GridTableView&) { Action_Edit->Execute(); };
    cg_AgreeCom->AddLevel({.name = "cglv_AgreeCom", .caption = "合约单位", .view = cg_AgreeComTv});
}

void TFrmQMPatient_BAQ1::CreateCommands() {
    ActionList1 = &Create<ui::ActionList>("ActionList1");
    // A hidden action counts as handled: a command the user holds no right to never runs, not
    // even by its short-cut.
    ActionList1->OnExecute = ui::ActionList::SkipInvisible;
    // Wraps a plain callable into the action's on_execute signature.
    auto add = [this](const char* name, const char* caption, std::function<void()> run) {
        return &ActionList1->Add(
            {.name = name, .caption = caption, .on_execute = [run](ui::Action&) { run(); }});
    };
    Action_Add = add("Action_Add", "新增", [this] { AddUnit(); });
    Action_Edit = add("Action_Edit", "编辑", [this] { EditUnit(); });
    Action_Delete = add("Action_Delete", "删除", [this] { DeleteUnit(); });
    Action_NewLevel = add("Action_NewLevel", "新增同级分类", [this] { AddCategory(false); });
    Action_NewSub = add("Action_NewSub", "新增子分类", [this] { AddCategory(true); });
    Action_EditKind = add("Action_EditKind", "编辑分类", [this] { EditCategory(); });
    Action_DelKind = add("Action_DelKind", "删除分类", [this] { DeleteCategory(); });
    Action_Find = add("Action_Find", "查找", [this] { FindUnit(); });
    // These actions start disabled. CategoryChanged and UnitChanged enable them once rows exist.
    // New category, new subcategory and find stay enabled, since adding a category also works with
    // an empty tree.
    for (ui::Action* a : {Action_Add, Action_Edit, Action_Delete, Action_EditKind, Action_DelKind})
        a->SetEnabled(false);

    BarManager1 = &Create<ui::BarManager>("BarManager1");
    ui::BarManager& bars = *BarManager1;
    auto button = [&bars](ui::BarItemDef def) { return &bars.Add<ui::BarButton>(def); };
    btn_Refresh = button({.name = "btn_Refresh",
                          .caption = "刷新",
                          .shortcut = "F5",
                          .on_click = [this](ui::BarItem&) { LoadCategories(); }});
    btn_Close = button({.name = "btn_Close",
                        .caption = "关闭",
                        .shortcut = "Ctrl+Y",
                        .on_click = [this](ui::BarItem&) { Close(); }});
    ui::BarSubItem& reports = bars.Add<ui::BarSubItem>(
        {.name = "sub_Report",
         .caption = "报表",
         .items = {button({.name = "btn_Print", .caption = "打印报表"}),
                   button({.name = "btn_Preview", .caption = "预览报表"}),
                   button({.name = "btn_Design", .caption = "设计报表"})}});
    bars.AddBar("Bar1", "工具条",
                {button({.name = "btn_Add", .action = Action_Add}),
                 button({.name = "btn_Edit", .action = Action_Edit}),
                 button({.name = "btn_Delete", .action = Action_Delete}),
                 button({.name = "btn_NewLevel", .action = Action_NewLevel}),
                 button({.name = "btn_NewSub", .action = Action_NewSub}),
                 button({.name = "btn_EditKind", .action = Action_EditKind}),
                 button({.name = "btn_DelKind", .action = Action_DelKind}),
                 button({.name = "btn_Find", .action = Action_Find}), btn_Refresh, &reports,
                 btn_Close});
}

void TFrmQMPatient_BAQ1::CreateMenus() {
    mm_Main = &Create<ui::MainMenu>("mm_Main");
    ui::MenuItem& menu = mm_Main->Add({.name = "mi_Menu", .caption = "菜单"});
    mi_Basic = &menu.Add({.name = "mi_Basic",
                          .caption = "基本操作",
                          .items = {{.name = "mi_Add", .action = Action_Add},
                                    {.name = "mi_Edit", .action = Action_Edit},
                                    {.name = "mi_Delete", .action = Action_Delete},
                                    {.caption = "-"},
                                    {.name = "mi_Find", .action = Action_Find},
                                    {.name = "mi_Refresh",
                                     .caption = "刷新",
                                     .on_click = [this](ui::MenuItem&) { btn_Refresh->Click(); }}}});
    mi_Kind = &menu.Add({.name = "mi_Kind",
                         .caption = "分类",
                         .items = {{.name = "mi_NewLevel", .action = Action_NewLevel},
                                   {.name = "mi_NewSub", .action = Action_NewSub},
                                   {.name = "mi_EditKind", .action = Action_EditKind},
                                   {.name = "mi_DelKind", .action = Action_DelKind}}});
    menu.Add({.name = "mi_Report", .caption = "报表"});
    menu.Add({.name = "mi_Help",
              .caption = "帮助",
              .items = {{.name = "mi_HelpTopics", .caption = "帮助"},
                        {.name = "mi_About", .caption = "关于"}}});
    menu.Add({.name = "mi_Close", .caption = "关闭", .on_click = [this](ui::MenuItem&) {
                  btn_Close->Click();
              }});
    SetMenu(mm_Main);

    pm_Tree = &Create<ui::PopupMenu>("pm_Tree");
    // The copies are taken once, here, so mi_Kind and mi_Basic must already hold their items.
    pm_Tree->Items().CopyItemsFrom(*mi_Kind);
    DbTree_BodyC->SetPopupMenu(pm_Tree);
    pm_Grid = &Create<ui::PopupMenu>("pm_Grid");
    pm_Grid->Items().CopyItemsFrom(*mi_Basic);
    cg_AgreeCom->SetPopupMenu(pm_Grid);
}

// ---- Rights

void TFrmQMPatient_BAQ1::ProgramChanged() {
    if (!Privileges().HasProgram(ProgramNo())) {
        throw Error(Format("[%s]:没有权限操作[%s].",
                           {Variant(QMUserInfo::UserName()), Variant(Caption())}));
    }
    // Runs only after the program check has passed; a user without the right never reaches it.
    Privileges().ApplyToActions(*ActionList1);
}

// ---- Loading

// The row steps run once the rows are in, also when reading them failed.
void TFrmQMPatient_BAQ1::LoadCategories() {
    TCoreDM& dm = CoreDM();
    // With events suspended, loading does not fire a scroll for each row.
    dm.SuspendTableEvents(kbm_AgreeComC);
    try {
        dm.OpenSQLToTable(kbm_AgreeComC, dm.GetScript(kCategoriesScript), true, true);
        // Inside the try, so a failure while expanding still resumes the events before the
        // exception goes on; a table left suspended would stop later scrolls from reaching
        // CategoryChanged.
        DbTree_BodyC->FullExpand();
    } catch (...) {
        dm.ResumeTableEvents(kbm_AgreeComC, kFireAfterScroll);
        throw;
    }
    dm.ResumeTableEvents(kbm_AgreeComC, kFireAfterScroll);
}

void TFrmQMPatient_BAQ1::CategoryChanged() {
    // Stored for LoadUnits, which formats it into the units query.
    current_category_ = CurrentInteger(kbm_AgreeComC, "BEC01");
    const bool categories = HasRecords(kbm_AgreeComC);
    Action_EditKind->SetEnabled(categories);
    Action_DelKind->SetEnabled(categories);
    // The unit table is reloaded on every category move, including the one fired after a reload or
    // a deletion.
    LoadUnits();
}

void TFrmQMPatient_BAQ1::LoadUnits() {
    TCoreDM& dm = CoreDM();
    dm.SuspendTableEvents(kbm_AgreeCom);
    // Grid repaints are held for the load; the catch releases them and resumes events before
    // rethrowing, in the same order as the normal path.
    cg_AgreeComTv->BeginUpdate();
    try {
        dm.OpenSQLToTable(kbm_AgreeCom, dm.FormatScript(kUnitsScript, {Variant(current_category_)}),
                          true, true);
    } catch (...) {
        cg_AgreeComTv->EndUpdate();
        dm.ResumeTableEvents(kbm_AgreeCom, kFireAfterScroll);
        throw;
    }
    cg_AgreeComTv->EndUpdate();
    // Resuming fires UnitChanged once for the freshly loaded rows.
    dm.ResumeTableEvents(kbm_AgreeCom, kFireAfterScroll);
}

void TFrmQMPatient_BAQ1::UnitChanged() {
    const bool units = HasRecords(kbm_AgreeCom);
    Action_Edit->SetEnabled(units);
    Action_Delete->SetEnabled(units);
    // Adding a unit depends on the category table, not the unit table: a new unit needs a category
    // to own it, even when that category has no units yet.
    Action_Add->SetEnabled(HasRecords(kbm_AgreeComC));
}

// ---- Units

void TFrmQMPatient_BAQ1::AddUnit() {
    if (!HasRecords(kbm_AgreeComC)) return;
    // A new unit belongs to the category under the cursor, and its code is prefixed with that
    // category's code. The record id -1 marks the dialog as appending.
    dialog_owner_ = CurrentInteger(kbm_AgreeComC, "BEC01");
    dialog_prefix_ = CurrentText(kbm_AgreeComC, "BEC02");
    OpenUnitDialog("Append", -1);
}

void TFrmQMPatient_BAQ1::EditUnit() {
    if (!HasRecords(kbm_AgreeCom)) return;
    // The owner comes from the unit's own BEC01, while the prefix still comes from the category
    // selected in the tree.
    dialog_owner_ = CurrentInteger(kbm_AgreeCom, "BEC01");
    dialog_prefix_ = CurrentText(kbm_AgreeComC, "BEC02");
    OpenUnitDialog("Modify", CurrentInteger(kbm_AgreeCom, "BAQ01"));
}

void TFrmQMPatient_BAQ1::OpenUnitDialog(const std::string& mode, int32_t unit_id) {
    std::unique_ptr<TFrmQMPatient_BAQ1_Edit> dialog(
        &ui::Form::Make<TFrmQMPatient_BAQ1_Edit>(this));
    // The dialog is owned by the unique_ptr and freed on every return.
    if (!RunDialog(*dialog, mode, unit_id)) return;
    const int32_t id = dialog->StoredId();
    // For Modify, the old row is removed before the saved one is appended, so the table keeps one
    // row per BAQ01. The last Locate puts the cursor on the saved row.
    if (mode == "Modify" && kbm_AgreeCom.Locate("BAQ01", Variant(id))) kbm_AgreeCom.Delete();
    kbm_AgreeCom.AppendRowsByName(dialog->kbm_Record);
    kbm_AgreeCom.Locate("BAQ01", Variant(id));
}

void TFrmQMPatient_BAQ1::DeleteUnit() {
    if (!HasRecords(kbm_AgreeCom)) return;
    if (MsgBox("你确定删除合约单位[" + CurrentText(kbm_AgreeCom, "BAQ03") + "]吗？", "提示",
               ui::mb::YesNo | ui::mb::IconQuestion) != ui::mr::Yes)
        return;
    try {
        TCoreDM& dm = CoreDM();
        // The database delete runs first, and the local row goes only if it succeeded; a failure
        // leaves the grid unchanged.
        dm.RunSQL(&dm.queCommand(),
                  dm.FormatScript(kDeleteUnitScript, {Variant(CurrentInteger(kbm_AgreeCom, "BAQ01"))}),
                  true);
        kbm_AgreeCom.Delete();
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        MsgBox(std::string("删除失败.") + e.what(), "提示", ui::mb::IconError);
    }
}

void TFrmQMPatient_BAQ1::FindUnit() { ShowFindDialog(QmApplication(), *cg_AgreeComTv, Caption()); }

// ---- Categories

std::string TFrmQMPatient_BAQ1::CategoryCode(int32_t id) {
    // Lookup leaves the cursor in place, so the tree does not move. An id with no row, such as
    // parent 0 of a top-level category, gives a null value and therefore an empty prefix.
    const Variant code = kbm_AgreeComC.Lookup("BEC01", Variant(id), "BEC02");
    return code.IsNull() ? std::string() : code.AsText();
}

// A new category beside the chosen one (under its parent) or below it; the first category of
// all sits under parent 0.
void TFrmQMPatient_BAQ1::AddCategory(bool below_selected) {
    dialog_prefix_.clear();
    dialog_owner_ = 0;
    // With no categories at all, owner 0 and an empty prefix are kept. Otherwise, below_selected
    // uses the current category as owner. Beside it uses the current category's parent and that
    // parent's code.
    if (HasRecords(kbm_AgreeComC)) {
        if (below_selected) {
            dialog_owner_ = CurrentInteger(kbm_AgreeComC, "BEC01");
            dialog_prefix_ = CurrentText(kbm_AgreeComC, "BEC02");
        } else {
            dialog_owner_ = CurrentInteger(kbm_AgreeComC, "BEC01A");
            dialog_prefix_ = CategoryCode(dialog_owner_);
        }
    }
    OpenCategoryDialog("Append", -1);
}

void TFrmQMPatient_BAQ1::EditCategory() {
    if (!HasRecords(kbm_AgreeComC)) return;
    // The category being edited keeps its parent as owner, and the parent's code as prefix.
    dialog_owner_ = CurrentInteger(kbm_AgreeComC, "BEC01A");
    dialog_prefix_ = CategoryCode(dialog_owner_);
    OpenCategoryDialog("Modify", CurrentInteger(kbm_AgreeComC, "BEC01"));
}

void TFrmQMPatient_BAQ1::OpenCategoryDialog(const std::string& mode, int32_t category_id) {
    std::unique_ptr<TFrmQMPatient_BCE1_Edit> dialog(
        &ui::Form::Make<TFrmQMPatient_BCE1_Edit>(this));
    if (!RunDialog(*dialog, mode, category_id)) return;
    const int32_t id = dialog->StoredId();
    TCoreDM& dm = CoreDM();
    // Events stay suspended while the row is replaced. Otherwise the Delete, Append and Locate
    // could each move the cursor and reload the units. Resuming fires CategoryChanged once, for
    // the saved row.
    dm.SuspendTableEvents(kbm_AgreeComC);
    try {
        if (mode == "Modify" && kbm_AgreeComC.Locate("BEC01", Variant(id))) kbm_AgreeComC.Delete();
        kbm_AgreeComC.AppendRowsByName(dialog->kbm_Record);
        kbm_AgreeComC.Locate("BEC01", Variant(id));
    } catch (...) {
        dm.ResumeTableEvents(kbm_AgreeComC, kFireAfterScroll);
        throw;
    }
    dm.ResumeTableEvents(kbm_AgreeComC, kFireAfterScroll);
}

void TFrmQMPatient_BAQ1::DeleteCategory() {
    if (!HasRecords(kbm_AgreeComC)) return;
    if (MsgBox("你确定删除合约单位分类[" + CurrentText(kbm_AgreeComC, "BEC03") + "]吗?", "提示",
               ui::mb::YesNo | ui::mb::IconQuestion) != ui::mr::Yes)
        return;
    TCoreDM& dm = CoreDM();
    try {
        const Variant id(CurrentInteger(kbm_AgreeComC, "BEC01"));
        // Both statements take the same id. The local row is only touched after both have
        // succeeded.
        dm.RunSQL(&dm.queCommand(), dm.FormatScript(kDeleteCategoryUnitsScript, {id}), true);
        dm.RunSQL(&dm.queCommand(), dm.FormatScript(kDeleteCategoryScript, {id}), true);
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        MsgBox(std::string("删除失败.") + e.what(), "提示", ui::mb::IconError);
        return;
    }
    // The local delete also runs with events suspended, so the unit reload happens once, for
    // whichever category the cursor lands on.
    dm.SuspendTableEvents(kbm_AgreeComC);
    try {
        kbm_AgreeComC.Delete();
    } catch (...) {
        dm.ResumeTableEvents(kbm_AgreeComC, kFireAfterScroll);
        throw;
    }
    dm.ResumeTableEvents(kbm_AgreeComC, kFireAfterScroll);
}

// ---- Dialogs

bool TFrmQMPatient_BAQ1::RunDialog(TContractEditDialog& dialog, const std::string& mode,
                                   int32_t id) {
    // The dialog reads these fields when it is shown, so they are set before ShowModal. Only an OK
    // result counts as saved.
    dialog.ModeText = mode;
    dialog.OwnerId = dialog_owner_;
    dialog.RecordId = id;
    dialog.Prefix = dialog_prefix_;
    return dialog.ShowModal() == ui::mr::Ok;
}

}  // namespace qm
