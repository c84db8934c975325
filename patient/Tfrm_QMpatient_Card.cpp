/*
 * Builds the visit-card list window: a read-only grid over kbm_Card, six commands shared by the
 * toolbar and the menu, and the privilege check when the window opens. Showing the form reloads
 * the rows from a stored script. Every row change, including the one fired after a reload, enables
 * 退卡 and 查阅 only when rows exist and remembers the focused patient (VAA01), which those two
 * commands pass to the card dialog. A dialog closed with OK runs the refresh command, so the list
 * shows the changed card.
 */
#include "patient/Tfrm_QMpatient_Card.h"

#include <functional>

#include "data/TCoreDM.h"
#include "data/TQMPrivileges.h"
#include "frame/QMUserInfo.h"
#include "platform/memtable/current_record.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/variant.h"
#include "platform/toolkit/grid_view.h"

namespace qm {
namespace {

// The list's SQL is the stored script of this number, fetched through GetScript on every reload.
constexpr int32_t kCardListScript = 1445;

}  // namespace

Tfrm_QMpatient_Card::Tfrm_QMpatient_Card(ui::Component* owner) : TCForm(owner) {}

// The handler captures this, so it is cleared before the members are destroyed; otherwise a scroll
// event raised during teardown could call RowChanged on a form that is being destroyed.
Tfrm_QMpatient_Card::~Tfrm_QMpatient_Card() { kbm_Card.AfterScroll = nullptr; }

void Tfrm_QMpatient_Card::LoadDesign() {
    SetCaption("就诊发卡管理");
    ds_Card.SetDataSet(&kbm_Card);
    // Hooking AfterScroll here, before any load, means every reload ends in RowChanged, and the
    // commands follow the focused row.
    kbm_Card.AfterScroll = [this](MemTable&) { RowChanged(); };
    CreateGrid();
    CreateCommands();
}

void Tfrm_QMpatient_Card::CreateGrid() {
    cg_CardInfo = &Create<ui::Grid>("cg_CardInfo");
    cg_CardInfo->SetParent(this);
    cg_CardInfo->SetAlign(ui::Align::Client);
    cg_CardInfoTv = &cg_CardInfo->CreateView("cg_CardInfoTv");
    cg_CardInfoTv->SetDataSource(&ds_Card);
    // The grid only shows rows; issuing, returning and viewing all go through the card dialog.
    cg_CardInfoTv->OptionsData() = {
        .editing = false, .inserting = false, .deleting = false, .appending = false};
    cg_CardInfoTv->OptionsView().indicator = true;
    cg_CardInfoTv->OptionsView().indicator_row_numbers = true;
    cg_CardInfoTv->OptionsView().group_by_box = false;
    cg_CardInfoTv->OptionsCustomize().column_filtering = false;
    struct CardColumn {
        const char* name;
        const char* field;
        const char* caption;
    };
    static const CardColumn kColumns[] = {
        {"col_VAI04", "VAI04", "单据号"},   {"col_VBR05", "VBR05", "发卡时间"},
        {"col_VAA65", "VAA65", "卡号"},     {"col_CardStatus", "CardStatus", "类型"},
        {"col_VAA05", "VAA05", "姓名"},     {"col_ABW02", "ABW02", "性别"},
        {"col_VAA12", "VAA12", "年龄"},     {"col_VAJ36", "VAJ36", "金额"},
        {"col_BCE03D", "BCE03D", "发卡人"},
    };
    for (const CardColumn& c : kColumns)
        cg_CardInfoTv->AddColumn({.name = c.name, .field = c.field, .caption = c.caption});
    // The guard keeps a double click on an empty grid from running 查阅 when there is no row.
    cg_CardInfoTv->OnDblClick = [this](ui::GridTableView&) {
        if (HasRecords(kbm_Card)) Action_View->Execute();
    };
    cg_CardInfo->AddLevel({.name = "cglv_CardInfo", .caption = "就诊卡", .view = cg_CardInfoTv});
}

void Tfrm_QMpatient_Card::CreateCommands() {
    ActionList1 = &Create<ui::ActionList>("ActionList1");
    // A hidden action counts as handled: a command the user holds no right to never runs, not
    // even by its short-cut.
    ActionList1->OnExecute = ui::ActionList::SkipInvisible;
    // Each command becomes an action with a caption and a short-cut; the toolbar buttons and menu
    // items below share these actions, so enabling or hiding one covers every place it appears.
    auto add = [this](const char* name, const char* caption, const char* key,
                      std::function<void()> run) {
        return &ActionList1->Add(
            {.name = name, .caption = caption, .shortcut = key, .on_execute = [run](ui::Action&) {
                 // The check lets an action be built without a function, as 查找 is; running such an
                 // action does nothing.
                 if (run) run();
             }});
    };
    // Issuing is opened with patient 0 rather than the focused row's patient; returning and
    // viewing pass current_patient_.
    Action_Add = add("Action_Add", "发卡", "Ctrl+N", [this] { OpenCard(kCardIssue, 0); });
    Action_Back =
        add("Action_Back", "退卡", "Ctrl+E", [this] { OpenCard(kCardReturn, current_patient_); });
    Action_View =
        add("Action_View", "查阅", "Ctrl+Del", [this] { OpenCard(kCardView, current_patient_); });
    Action_Refresh = add("Action_Refresh", "刷新", "F5", [this] { Reload(); });
    Action_Close = add("Action_Close", "关闭", "Ctrl+Y", [this] { Close(); });
    Action_Find = add("Action_Find", "查找", "Ctrl+F", {});
    // Both act on a focused card; RowChanged enables them once rows are present.
    Action_Back->SetEnabled(false);
    Action_View->SetEnabled(false);

    BarManager1 = &Create<ui::BarManager>("BarManager1");
    ui::BarManager& bars = *BarManager1;
    auto button = [&bars](const char* name, ui::Action* action) {
        return &bars.Add<ui::BarButton>({.name = name, .action = action});
    };
    // The report items are offered without reports behind them.
    ui::BarSubItem& reports = bars.Add<ui::BarSubItem>(
        {.name = "sub_Report",
         .caption = "报表",
         .items = {&bars.Add<ui::BarButton>({.name = "btn_Print", .caption = "打印报表"}),
                   &bars.Add<ui::BarButton>({.name = "btn_Preview", .caption = "预览报表"}),
                   &bars.Add<ui::BarButton>({.name = "btn_Design", .caption = "设计报表"})}});
    bars.AddBar("Bar1", "工具条",
                {button("btn_Add", Action_Add), button("btn_Back", Action_Back),
                 button("btn_View", Action_View), button("btn_Find", Action_Find),
                 button("btn_Refresh", Action_Refresh), &reports, button("btn_Close", Action_Close)});

    mm_Main = &Create<ui::MainMenu>("mm_Main");
    ui::MenuItem& menu = mm_Main->Add({.name = "mi_Menu", .caption = "菜单"});
    menu.Add({.name = "mi_Basic",
              .caption = "基本操作",
              .items = {{.name = "mi_Add", .action = Action_Add},
                        {.name = "mi_Back", .action = Action_Back},
                        {.name = "mi_View", .action = Action_View},
                        {.name = "mi_Find", .action = Action_Find},
                        {.name = "mi_Refresh", .action = Action_Refresh}}});
    menu.Add({.name = "mi_Close", .action = Action_Close});
    SetMenu(mm_Main);
}

void Tfrm_QMpatient_Card::ProgramChanged() {
    if (!Privileges().HasProgram(ProgramNo())) {
        throw Error(Format("[%s]:没有权限操作[%s].",
                           {Variant(QMUserInfo::UserName()), Variant(Caption())}));
    }
    // Reached only when the program check passed, so command rights are applied only for users
    // allowed into the window.
    Privileges().ApplyToActions(*ActionList1);
}

void Tfrm_QMpatient_Card::FormShown() {
    // The base form's showing step runs before the list is read.
    TCForm::FormShown();
    Reload();
}

// The row step runs once the rows are in, also when reading them failed.
void Tfrm_QMpatient_Card::Reload() {
    TCoreDM& dm = CoreDM();
    // Events are held while the table fills, so the load does not fire the table's events as it
    // goes; resuming with kFireAfterScroll then runs the row step once.
    dm.SuspendTableEvents(kbm_Card);
    try {
        dm.OpenSQLToTable(kbm_Card, dm.GetScript(kCardListScript), true, true);
    } catch (...) {
        // On failure the events are resumed before the exception goes on, so the table is not left
        // with its events held.
        dm.ResumeTableEvents(kbm_Card, kFireAfterScroll);
        throw;
    }
    dm.ResumeTableEvents(kbm_Card, kFireAfterScroll);
}

void Tfrm_QMpatient_Card::RowChanged() {
    const bool rows = HasRecords(kbm_Card);
    Action_Back->SetEnabled(rows);
    Action_View->SetEnabled(rows);
    // This is read even when the table is empty; OpenCard passes it for 退卡 and 查阅, which are
    // disabled in that case.
    current_patient_ = CurrentInteger(kbm_Card, "VAA01");
}

void Tfrm_QMpatient_Card::OpenCard(int32_t mode, int32_t patient) {
    // Refreshing goes through the action rather than calling Reload, so it is subject to the
    // action list's rule for hidden commands.
    if (OpenCardDialog(mode, patient) == ui::mr::Ok) Action_Refresh->Execute();
}

}  // namespace qm
