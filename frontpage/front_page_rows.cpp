// The front page's pages: the four vertical grids of the record, the grids of the other
// diagnoses, operations, allergies and transfers, the delivery and tumour cards, the fees, the
// lookup lists and the tool bar.

#include <utility>

#include "data/TCoreDM.h"
#include "frontpage/TfrmQMPatient_VAM1_Edit.h"
#include "platform/text/sql_text.h"
#include "platform/toolkit/choice_properties.h"
#include "ui/editor_rows.h"

namespace qm {
namespace {

// Pick mode passed only by the work unit lookup on the base page; every other record or row pick
// here passes kPickListMode or kPickAllMode.
constexpr int32_t kUnitMode = 1;

// Tags of the rows whose lookup runs on Enter only with a typed text.
constexpr int64_t kTagInpatientNo = 1;
constexpr int64_t kTagOccupation = 2;
constexpr int64_t kTagRegion = 3;
constexpr int64_t kTagAddress = 4;
constexpr int64_t kTagWorkUnit = 5;
constexpr int64_t kTagContactAddress = 6;
// Shared by several diagnosis name rows (slots A, B, D and the traditional E), while the other
// slot rows pass tag 0.
constexpr int64_t kTagDiagnosis = 7;
constexpr int64_t kTagDeathCause = 8;

using Items = std::vector<std::pair<const char*, const char*>>;

const Items kYesNoCheck = {};
// Used by two rows: the treatment category on the base page and the rescue method on the stay
// page.
const Items kTreatment = {{"1", "中医"}, {"2", "西医"}, {"3", "中西医"}};
// Each agreement row on both diagnosis pages uses this list, storing "1" to "4" and showing the
// text.
const Items kAgreement = {{"1", "未做"}, {"2", "符合"}, {"3", "不符合"}, {"4", "不确定"}};
// Stored value first, shown text second; used by the three test rows at the top of the stay page.
const Items kTest = {{"0", "未做"}, {"1", "阴性"}, {"2", "阳性"}};

// The rows of one vertical grid bound to a table.
class FrontPageRows {
public:
    // The grid and form are held by reference and must outlive this object; EditorRows is built
    // over the same grid, so rows added either way land in one grid.
    FrontPageRows(ui::VerticalGrid& grid, TfrmQMPatient_VAM1_Edit& form)
        : grid_(grid), rows_(grid), form_(form) {}

    ui::VerticalGridRow* Category(const char* name, const char* caption) {
        return rows_.Category(name, caption);
    }
    ui::VerticalGridRow* Text(ui::VerticalGridRow* parent, const char* field, const char* caption,
                              int max_length = 0) {
        return rows_.Text(parent, field, caption, max_length);
    }
    ui::VerticalGridRow* ReadOnly(ui::VerticalGridRow* parent, const char* field,
                                  const char* caption) {
        // Besides what EditorRows::ReadOnly sets up, the row's editing option is switched off
        // here.
        ui::VerticalGridRow* row = rows_.ReadOnly(parent, field, caption);
        row->Options().editing = false;
        return row;
    }
    ui::VerticalGridRow* Date(ui::VerticalGridRow* parent, const char* field, const char* caption,
                              bool with_time = false,
                              std::function<void(ui::ValidateArgs&)> check = {}) {
        // The row name is "col_" plus the field, e.g. field "VAA12" gives "col_VAA12"; a null
        // parent puts the row at the top level.
        ui::VerticalGridRow& row = grid_.AddEditorRow<ui::DateEditProperties>(
            {.name = std::string("col_") + field, .caption = caption, .field = field,
             .parent = parent});
        // Without with_time the date kind is left at the properties' default.
        if (with_time)
            static_cast<ui::DateEditProperties&>(row.Properties())
                .SetKind(ui::DateKind::DateTime);
        // An empty check leaves OnValidate as it was rather than storing an empty function.
        if (check) row.Properties().OnValidate = std::move(check);
        return &row;
    }
    ui::VerticalGridRow* Check(ui::VerticalGridRow* parent, const char* field, const char* caption,
                               const char* name = nullptr) {
        // An explicit name is used as it stands; otherwise the name follows the "col_" plus field
        // rule.
        ui::VerticalGridRow& row = grid_.AddEditorRow<ui::CheckBoxProperties>(
            {.name = name ? std::string(name) : std::string("col_") + field,
             .caption = caption,
             .field = field,
             .parent = parent});
        // Checked stores 1 and unchecked 0; the base page's VAM04 handler relies on this by
        // comparing the text with "1".
        static_cast<ui::CheckBoxProperties&>(row.Properties()).SetValues(Variant(1), Variant(0));
        return &row;
    }
    ui::VerticalGridRow* Choice(ui::VerticalGridRow* parent, const char* field,
                                const char* caption, const Items& items) {
        ui::VerticalGridRow& row = grid_.AddEditorRow<ui::ImageComboBoxProperties>(
            {.name = std::string("col_") + field, .caption = caption, .field = field,
             .parent = parent});
        auto& p = static_cast<ui::ImageComboBoxProperties&>(row.Properties());
        // Items are added in list order, each stored value wrapped in a Variant, e.g. kTreatment
        // yields three entries storing "1", "2" and "3".
        for (const auto& [value, text] : items) p.AddItem(text, Variant(value));
        return &row;
    }
    // A list over a lookup table: key → text.
    ui::VerticalGridRow* List(ui::VerticalGridRow* parent, const char* field, const char* caption,
                              int32_t script, const char* key, const char* text) {
        ui::VerticalGridRow& row = grid_.AddEditorRow<ui::LookupComboBoxProperties>(
            {.name = std::string("col_") + field, .caption = caption, .field = field,
             .parent = parent});
        auto& p = static_cast<ui::LookupComboBoxProperties&>(row.Properties());
        // ListSource registers the lookup list on first use, so LoadLookups opens only the lists
        // whose rows were created before it runs.
        p.SetListSource(&form_.ListSource(script));
        // The key field is what the record stores and the list field is what is shown; rows
        // passing the same name for both (e.g. ACC02) store the shown text itself.
        p.SetKeyFieldNames(key);
        p.SetListFieldNames(text);
        return &row;
    }
    ui::VerticalGridRow* Masked(ui::VerticalGridRow* parent, const char* field,
                                const char* caption, const char* mask) {
        return rows_.Masked(parent, field, caption, mask);
    }
    ui::VerticalGridRow* Button(ui::VerticalGridRow* parent, const char* field,
                                const char* caption, std::function<void()> click,
                                int64_t tag = 0) {
        // Tag 0 is the default for rows without one of the Enter lookup tags above.
        return rows_.Button(parent, field, caption, std::move(click), nullptr, tag);
    }

private:
    ui::VerticalGrid& grid_;
    EditorRows rows_;
    TfrmQMPatient_VAM1_Edit& form_;
};

// Builds a named vertical grid on the form over the given source; rows may be edited but not
// appended, inserted or deleted, which the card pages later relax for appending.
ui::VerticalGrid& NewVerticalGrid(TfrmQMPatient_VAM1_Edit& form, const char* name,
                                  ui::WinControl* parent, DataSource* source, ui::Align align) {
    auto& g = form.Create<ui::VerticalGrid>(name);
    g.SetParent(parent);
    g.SetAlign(align);
    g.SetDataSource(source);
    g.SetRowHeaderWidth(150);
    // The whole options struct is replaced, so any option not named here takes its default value.
    g.OptionsData() = {.editing = true, .appending = false, .inserting = false, .deleting = false};
    g.OptionsBehavior().always_show_editor = true;
    // Together with always_show_editor, Enter moves straight into the next row's editor.
    g.OptionsBehavior().go_to_next_cell_on_enter = true;
    return g;
}

// One column of a child grid; an empty items list leaves the column's default editor, a non-empty
// one gives it an image combo.
struct ColumnSpec {
    const char* field;
    const char* caption;
    Items items{};
};

}  // namespace

// A grid of child rows, its columns in order; a column with items chooses among them.
static ui::GridTableView& NewChildGrid(TfrmQMPatient_VAM1_Edit& form, const char* grid_name,
                                       const char* view_name, const char* caption,
                                       ui::WinControl* parent, DataSource* source,
                                       const std::vector<ColumnSpec>& columns,
                                       ui::Align align = ui::Align::Client) {
    // Each call makes one grid with one view and one level; callers get the view back and set
    // column editors afterwards through ColumnByField.
    auto& grid = form.Create<ui::Grid>(grid_name);
    grid.SetParent(parent);
    grid.SetAlign(align);
    auto& view = grid.CreateView(view_name);
    view.SetDataSource(source);
    // Unlike the vertical grids, child grids allow editing, inserting, deleting and appending
    // rows.
    view.OptionsData() = {.editing = true, .inserting = true, .deleting = true, .appending = true};
    view.OptionsView().group_by_box = false;
    view.OptionsView().indicator = true;
    // The level is named after the grid, e.g. "cg_Oper" gives "cg_OperLevel".
    grid.AddLevel({.name = std::string(grid_name) + "Level", .caption = caption, .view = &view});
    for (const ColumnSpec& c : columns) {
        ui::GridColumn& column = view.AddColumn(
            {.name = std::string(view_name) + "_" + c.field, .field = c.field, .caption = c.caption});
        if (!c.items.empty()) {
            auto& p = column.SetProperties<ui::ImageComboBoxProperties>();
            for (const auto& [value, text] : c.items) p.AddItem(text, Variant(value));
        }
    }
    return view;
}

// One LookupList per script number, created on first request and named "kbm_List" plus the number,
// e.g. 553 gives "kbm_List553"; later calls with the same number return the same source, so rows
// share it.
DataSource& TfrmQMPatient_VAM1_Edit::ListSource(int32_t script) {
    auto found = lookups_.find(script);
    if (found == lookups_.end())
        found = lookups_
                    .emplace(script, std::make_unique<LookupList>("kbm_List" + std::to_string(script)))
                    .first;
    // The list lives behind a unique_ptr, so the returned reference stays valid while the map
    // grows.
    return found->second->source;
}

// Fills every registered lookup list by running its script, formatted with no arguments, into the
// list's table.
void TfrmQMPatient_VAM1_Edit::LoadLookups() {
    TCoreDM& dm = CoreDM();
    for (auto& [script, list] : lookups_)
        dm.OpenSQLToTable(list->table, dm.FormatScript(script, {}), true, true);
}

// ---- Tool bar

void TfrmQMPatient_VAM1_Edit::CreateCommands() {
    // OnExecute is set before any action is added to the list.
    ActionList1 = &Create<ui::ActionList>("ActionList1");
    ActionList1->OnExecute = ui::ActionList::SkipInvisible;
    // Returns a pointer to the action as stored in the list, kept in the Act_ members.
    auto add = [this](ui::ActionDef def) { return &ActionList1->Add(def); };
    // Saving and archiving share Save, the flag telling them apart: false here, true for
    // Act_Archive.
    Act_Save = add({.name = "Act_Save", .caption = "保存", .on_execute = [this](ui::Action&) {
                        Save(false);
                    }});
    Act_Archive = add({.name = "Act_Archive",
                       .caption = "归档",
                       .shortcut = "Ctrl+N",
                       .on_execute = [this](ui::Action&) { Save(true); }});
    Act_Prior = add({.name = "Act_Prior",
                     .caption = "上一页",
                     .shortcut = "Ctrl+Delete",
                     .on_execute = [this](ui::Action&) { PriorPage(); }});
    Act_Next = add({.name = "Act_Next",
                    .caption = "下一页",
                    .shortcut = "Ctrl+Y",
                    .on_execute = [this](ui::Action&) { NextPage(); }});
    Act_GetFee = add({.name = "Act_GetFee",
                      .caption = "获取住院费用",
                      .on_execute = [this](ui::Action&) { RefreshFees(); }});
    Act_Close = add({.name = "Act_Close",
                     .caption = "关闭",
                     .shortcut = "Ctrl+E",
                     .on_execute = [this](ui::Action&) { CloseAsking(); }});
    // Rights switches only: they open rows for editing.
    Act_UpdateBase = add({.name = "Act_UpdateBase", .caption = "修改住院基本信息"});
    Act_UpdateVAE26 = add({.name = "Act_UpdateVAE26", .caption = "修改出院日期"});

    BarManager1 = &Create<ui::BarManager>("BarManager1");
    ui::BarManager& bars = *BarManager1;
    // Each bar button is bound to one action, so pressing it runs that action's on_execute.
    auto button = [&bars](const char* name, ui::Action* action) {
        return &bars.Add<ui::BarButton>({.name = name, .action = action});
    };
    ui::BarButton* save = button("btn_Save", Act_Save);
    ui::BarButton* archive = button("btn_Archive", Act_Archive);
    ui::BarButton* prior = button("btn_Prior", Act_Prior);
    ui::BarButton* next = button("btn_Next", Act_Next);
    ui::BarButton* fees = button("btn_GetFee", Act_GetFee);
    // The diagnosis mode combo has no action; its three items are set in the order shown.
    cbx_DiagMode = &bars.Add<ui::BarCombo>({.name = "cbx_DiagMode", .caption = "诊断"});
    cbx_DiagMode->SetItems({"ICD10诊断", "自定义诊断", "手工输入诊断"});
    ui::BarButton* close = button("btn_Close", Act_Close);
    // Bar items appear in this order, the mode combo sitting between the fee button and close.
    bars.AddBar("Bar1", "工具条", {save, archive, prior, next, fees, cbx_DiagMode, close});
}

// ---- Pages

void TfrmQMPatient_VAM1_Edit::CreatePages() {
    // The four main vertical grids all use ds_MedicalCase, so it is bound to its table before any
    // grid is built.
    ds_MedicalCase.SetDataSet(&kbm_MedicalCase);
    // Each child source is bound to its table before the grids that use it are created; ds_RAC1
    // and ds_RAG1 also feed the two card vertical grids.
    for (auto [source, table] :
         std::initializer_list<std::pair<DataSource*, MemTable*>>{
             {&ds_WDiagnos, &kbm_WDiagnos}, {&ds_CDiagnos, &kbm_CDiagnos},
             {&ds_ChangeDept, &kbm_ChangeDept}, {&ds_Oper, &kbm_Oper}, {&ds_RAC1, &kbm_RAC1},
             {&ds_RAD1, &kbm_RAD1}, {&ds_RAE1, &kbm_RAE1}, {&ds_RAG1, &kbm_RAG1},
             {&ds_RAF1, &kbm_RAF1}, {&ds_RAH1, &kbm_RAH1}, {&ds_Sensitive, &kbm_Sensitive},
             {&ds_RAI1, &kbm_RAI1}, {&ds_RAA, &kbm_RAA}})
        source->SetDataSet(table);

    pc_Main = &Create<ui::PageControl>("pc_Main");
    pc_Main->SetParent(this);
    pc_Main->SetAlign(ui::Align::Client);
    auto page = [this](const char* name, const char* caption) {
        return &pc_Main->AddPage({.name = name, .caption = caption});
    };
    ts_Base = page("ts_Base", "基本信息");
    ts_WDiag = page("ts_WDiag", "西医诊断");
    ts_CDiag = page("ts_CDiag", "中医诊断");
    ts_Oper = page("ts_Oper", "过敏与手术");
    ts_InHos = page("ts_InHos", "住院情况");
    ts_ChangeDept = page("ts_ChangeDept", "病人转科");
    // The transfer page starts hidden; the VAM04 handler on the base page is the only code here
    // that shows it again.
    ts_ChangeDept->SetTabVisible(false);
    ts_Baby = page("ts_Baby", "妇婴卡");
    ts_Tumour = page("ts_Tumour", "肿瘤卡");
    ts_Fee = page("ts_Fee", "住院费用");

    // The pages must exist before these run, and the western page must come before the traditional
    // one, whose column loop uses tv_WDiagnos.
    CreateBasePage();
    CreateWesternPage();
    CreateTraditionalPage();
    CreateOperationPage();
    CreateStayPage();
    CreateCardPages();

    // Runs after the pages so the cvg_ pointers are set; only these four grids report the row
    // being left to RowLeft, while the two card grids do not.
    for (ui::VerticalGrid* g : {cvg_Base, cvg_WDiag, cvg_CDiag, cvg_InHos})
        g->OnFocusedRowChanged = [this](ui::VerticalGrid&, ui::VerticalGridRow* from,
                                        ui::VerticalGridRow*) { RowLeft(from); };
}

void TfrmQMPatient_VAM1_Edit::CreateBasePage() {
    cvg_Base = &NewVerticalGrid(*this, "cvg_Base", ts_Base, &ds_MedicalCase, ui::Align::Client);
    ui::VerticalGrid& g = *cvg_Base;
    FrontPageRows r(g, *this);
    // Builds a click handler that captures the script, argument source, mode and copy list by
    // value; copies pair a picked column with the record field it fills.
    auto record_pick = [this, &g](int32_t script, ArgsOf args, int32_t mode,
                                  std::vector<Copy> copies) {
        return [this, &g, script, args = std::move(args), mode, copies = std::move(copies)] {
            PickIntoRecord(g, script, args, mode, copies);
        };
    };
    // Argument source shared by the three address lookups, yielding the single value 3.
    auto addresses = [] { return std::vector<Variant>{Variant(3)}; };

    ui::VerticalGridRow* person = r.Category("cat_Person", "个人信息");
    col_VAA66 = r.Text(person, "VAA66", "病案号", 20);
    // No click handler and read-only, so only the kTagInpatientNo tag gives this row its lookup.
    col_VAA04 = r.Button(person, "VAA04", "住院号", nullptr, kTagInpatientNo);
    col_VAA04->Properties().SetReadOnly(true);
    col_VAE19 = r.ReadOnly(person, "VAE19", "入院次数");
    r.List(person, "ABJ01", "医疗付款", 553, "ABJ01", "ABJ02");
    r.Text(person, "IAK05", "医保号", 30);
    r.Text(person, "IAA05", "险类名称", 50);
    col_VAA05 = r.ReadOnly(person, "VAA05", "姓名");
    r.List(person, "ABW01", "性别", 592, "ABW01", "ABW02");
    r.Date(person, "VAA12", "出生日期");
    // One row with two cells: the age value at width 2 and its unit at width 1, the unit being
    // Cell(1).
    ui::VerticalGridRow& age = g.AddMultiEditorRow(
        {.name = "col_Age", .parent = person},
        {{.caption = "年龄", .field = "VAE46", .width = 2}, {.caption = "", .field = "AAU01", .width = 1}});
    // The unit cell gets a lookup over list 591, storing AAU01 and showing AAU02.
    auto& unit = age.Cell(1).SetProperties<ui::LookupComboBoxProperties>();
    unit.SetListSource(&ListSource(591));
    unit.SetKeyFieldNames("AAU01");
    unit.SetListFieldNames("AAU02");
    r.List(person, "ACK01", "婚姻状况", 593, "ACK01", "ACK02");
    r.Button(person, "AAT02", "职业", record_pick(595, {}, kPickListMode, {{"AAT02", "AAT02"}}),
             kTagOccupation);
    r.List(person, "ACC02", "国籍", 596, "ACC02", "ACC02");
    r.List(person, "ABQ02", "民族", 39, "ABQ02", "ABQ02");
    r.Text(person, "VAA15", "身份证号", 18);
    r.List(person, "ABL01", "血型", 1339, "ABL01", "ABL02");
    r.Choice(person, "VAA78", "RH", {{"0", "未做"}, {"1", "阴性"}, {"2", "阳性"}});

    ui::VerticalGridRow* family = r.Category("cat_Family", "家庭信息");
    // One picked column may fill several fields: ABU09 goes to both VAA28 and VAE62, alongside
    // province and area.
    r.Button(family, "VAE62", "出生地点",
             record_pick(598, addresses, kPickListMode,
                         {{"province", "VAA31"}, {"Area", "VAA32"}, {"ABU09", "VAA28"}, {"ABU09", "VAE62"}}),
             kTagAddress);
    r.Button(family, "VAE60", "区域",
             record_pick(207, {}, kPickListMode, {{"ABU02", "VAA31"}, {"ABU02", "VAE60"}}), kTagRegion);
    r.Button(family, "VAE57", "户口地址",
             record_pick(598, addresses, kPickListMode, {{"ABU09", "VAA33"}, {"ABU09", "VAE57"}}),
             kTagAddress);
    r.Text(family, "VAE58", "户籍邮编", 6);

    ui::VerticalGridRow* work = r.Category("cat_Unit", "单位信息");
    // Ten copies, some columns filling two fields, e.g. BAQ03 into VAA47 and BAQ03, BAQ08 into
    // VAA48 and the unit phone field VAE55.
    r.Button(work, "BAQ03", "工作单位",
             record_pick(600, {}, kUnitMode,
                         {{"BAQ01", "BAQ01"}, {"BAQ02", "BAQ02"}, {"BAQ03", "VAA47"},
                          {"BAQ03", "BAQ03"}, {"BAQ08", "VAA48"}, {"BAQ08", "VAE55"},
                          {"BAQ10", "VAA49"}, {"BAQ11", "VAA50"}, {"BAQ12", "VAA51"},
                          {"BAQ13", "VAA52"}}),
             kTagWorkUnit);
    r.Text(work, "VAA50", "单位邮编", 6);
    r.Text(work, "VAE55", "单位电话", 20);

    ui::VerticalGridRow* contact = r.Category("cat_Contact", "联系人信息");
    r.Text(contact, "VAE68", "联系人姓名", 20);
    r.Text(contact, "VAE71", "联系人电话", 20);
    r.Button(contact, "VAE70", "联系人地址",
             record_pick(598, addresses, kPickListMode, {{"ABU09", "VAE70"}}), kTagContactAddress);
    r.List(contact, "AAZ02", "联系人关系", 597, "AAZ02", "AAZ02");

    ui::VerticalGridRow* stay = r.Category("cat_Stay", "住院信息");
    col_VAE11 = r.ReadOnly(stay, "VAE11", "入院时间");
    // The picked department's BCK01 goes into BCK01B and its name into InDept.
    col_InDept = r.Button(stay, "InDept", "入院科室",
                          record_pick(622, {}, kPickListMode, {{"BCK01", "BCK01B"}, {"BCK03", "InDept"}}));
    r.Text(stay, "VAM02", "入院病室", 20);
    r.List(stay, "ABO01", "入院病况", 630, "ABO01", "ABO02");
    // Hidden, but still bound to BCK01D.
    r.ReadOnly(stay, "BCK01D", "当前科室")->SetVisible(false);
    r.ReadOnly(stay, "BCQ04B", "住院床位");
    r.List(stay, "ABR01", "入院方式", 618, "ABR01", "ABR02");
    col_VAM04 = r.Check(stay, "VAM04", "有无转科");
    // Immediate post is off for this check only; the handler at the end of this method reacts to
    // its edit value.
    static_cast<ui::CheckBoxProperties&>(col_VAM04->Properties()).SetImmediatePost(false);
    r.Check(stay, "VAM06", "入院前经外院诊治");
    col_VAE26 = r.ReadOnly(stay, "VAE26", "出院日期");
    col_OutDept = r.ReadOnly(stay, "OutDept", "出院科室");
    r.Text(stay, "VAM03", "出院病室", 20);
    r.Text(stay, "VAM87", "术前住院天数");
    col_VAE27 = r.ReadOnly(stay, "VAE27", "住院天数");
    r.List(stay, "ABV01", "出院方式", 1359, "ABV01", "ABV02");
    r.Choice(stay, "VAE73", "治疗类别", kTreatment);
    r.Text(stay, "VAM15", "治疗内容", 100);
    r.Check(stay, "VAM18", "自制中医药剂");
    r.Text(stay, "VAE83", "备注", 255);

    // Only the VAM04 row acts: the transfer tab is shown while the text is "1", the checked value
    // set by Check, and hidden otherwise.
    g.OnEditValueChanged = [this](ui::VerticalGrid&, ui::VerticalGridRow& row) {
        if (&row == col_VAM04) ts_ChangeDept->SetTabVisible(Text("VAM04") == "1");
    };
}

void TfrmQMPatient_VAM1_Edit::CreateWesternPage() {
    cvg_WDiag = &NewVerticalGrid(*this, "cvg_WDiag", ts_WDiag, &ds_MedicalCase, ui::Align::Top);
    ui::VerticalGrid& g = *cvg_WDiag;
    FrontPageRows r(g, *this);
    // Staff picker for this page: lookup 623 with the single quoted argument "01", copying BCE03
    // into the given field.
    auto staff = [this, &g](const char* field) {
        return [this, &g, field] {
            PickIntoRecord(g, 623, [] { return std::vector<Variant>{Variant(QuotedStr("01"))}; },
                           kPickListMode, {{"BCE03", field}});
        };
    };
    ui::VerticalGridRow* d = r.Category("cat_WDiagnosis", "诊断信息");
    r.Button(d, "BCE03A", "门(急)诊医生", staff("BCE03A"));
    // The slot letter is appended to "BAK05" and "ICD10" to make the name and code fields, e.g.
    // 'A' gives BAK05A and ICD10A; kinds is a quoted list handed to SlotName and SlotCode.
    struct SlotRow {
        char slot;
        const char* name_caption;
        const char* code_caption;
        const char* kinds;
        int64_t tag;
    };
    // Only the name row gets the slot's tag; the code row has none. The false passed to SlotName
    // marks the western page, where the traditional page passes true.
    auto slot = [this, &g, &r, d](const SlotRow& s) {
        const std::string name = std::string("BAK05") + s.slot, code = std::string("ICD10") + s.slot;
        r.Button(d, name.c_str(), s.name_caption,
                 [this, &g, s] { SlotName(g, s.slot, s.kinds, false); }, s.tag);
        r.Button(d, code.c_str(), s.code_caption, [this, &g, s] { SlotCode(g, s.slot, s.kinds); });
    };
    slot({'A', "门(急)诊诊断", "门诊诊断ICD10", "'D','M'", kTagDiagnosis});
    // Rows appear in call order, so this date sits between slots A and B; it carries a time and is
    // checked by ValidateDate.
    r.Date(d, "VAE30", "入院后确诊日期", true, [this](ui::ValidateArgs& a) { ValidateDate(a); });
    slot({'B', "入院诊断", "入院诊断ICD10", "'D','M'", kTagDiagnosis});
    slot({'C', "主要诊断", "主要诊断ICD10", "'D','M'", 0});
    col_ABX01C = r.List(d, "ABX01C", "出院情况", 1362, "ABX01", "ABX02");
    slot({'D', "病理诊断", "病理诊断ICD10", "'D','M'", kTagDiagnosis});
    // The injury slot is the only western one passing "'Y'" as its kinds.
    slot({'H', "损伤中毒外部因素", "损伤中毒ICD10", "'Y'", 0});
    slot({'N', "术前诊断", "术前诊断ICD", "'D','M'", 0});
    slot({'P', "术后诊断", "术后诊断ICD", "'D','M'", 0});
    slot({'S', "尸检主要诊断", "尸检诊断ICD10", "'D','M'", 0});
    r.Text(d, "VAM86", "尸体解剖号", 20);
    r.List(d, "VAM32", "分化程度", 8012, "BGO01", "BGO02");
    r.Text(d, "VAM80", "X线号", 20);
    r.Text(d, "VAM81", "CT号", 20);
    r.Text(d, "VAM84", "MRI号", 20);
    r.Text(d, "VAM85", "DSA号", 20);
    col_VAM82 = r.Text(d, "VAM82", "病理号", 20);
    r.List(d, "VAM07", "最高诊断依据", 8013, "BGP01", "BGP02");
    ui::VerticalGridRow* agree = r.Category("cat_WAgreement", "诊断符合情况");
    // Seven agreement rows, all choosing from kAgreement.
    for (auto [field, caption] : std::initializer_list<std::pair<const char*, const char*>>{
             {"VAM21", "门诊与出院"}, {"VAM22", "住院与出院"}, {"VAM23", "术前与术后"},
             {"VAM24", "临床与病理"}, {"VAM78", "CT与临床"}, {"VAM79", "尸检符合"},
             {"VAM25", "放射与病理"}})
        r.Choice(agree, field, caption, kAgreement);
    // 病理号 is kept at each change.
    g.OnEditValueChanged = [this](ui::VerticalGrid&, ui::VerticalGridRow& row) {
        // Post is called only while the table is not in Browse state.
        if (&row == col_VAM82 && kbm_MedicalCase.State() != DataSetState::Browse)
            kbm_MedicalCase.Post();
    };

    // VAO11 and ABX01 get image combos here; BAK05, BAK02, VAO19 and VAO18 get their editors in
    // the loop at the end of CreateTraditionalPage.
    tv_WDiagnos = &NewChildGrid(
        *this, "cg_WDiagnos", "tv_WDiagnos", "其他诊断", ts_WDiag, &ds_WDiagnos,
        {{"VAO11", "诊断分类", {{"3", "其他诊断"}, {"5", "医院感染"}, {"10", "并发症"}}},
         {"BAK05", "出院诊断"},
         {"BAK02", "ICD10"},
         {"ABX01", "出院情况", {{"1", "治愈"}, {"2", "好转"}, {"3", "未愈"}, {"4", "死亡"}, {"5", "其他"}}},
         {"VAO19", "发生(现)日期"},
         {"VAO18", "疑诊"}});
}

void TfrmQMPatient_VAM1_Edit::CreateTraditionalPage() {
    cvg_CDiag = &NewVerticalGrid(*this, "cvg_CDiag", ts_CDiag, &ds_MedicalCase, ui::Align::Top);
    ui::VerticalGrid& g = *cvg_CDiag;
    FrontPageRows r(g, *this);
    ui::VerticalGridRow* d = r.Category("cat_CDiagnosis", "诊断信息");
    r.Button(d, "BAK05E", "门(急)诊诊断", [this, &g] { SlotName(g, 'E', "'B'", true); },
             kTagDiagnosis);
    r.Button(d, "ICD10E", "门诊诊断ICD10", [this, &g] { SlotCode(g, 'E', "'B'"); });
    r.Button(d, "BAK05F", "出院诊断", [this, &g] { SlotName(g, 'F', "'B'", true); });
    r.Button(d, "ICD10F", "出院诊断ICD10", [this, &g] { SlotCode(g, 'F', "'B'"); });
    r.Button(d, "BAK05G", "门诊证型诊断", [this, &g] { SlotName(g, 'G', "'Z'", true); });
    r.ReadOnly(d, "ICD10G", "证型诊断ICD10");
    ui::VerticalGridRow* agree = r.Category("cat_CAgreement", "诊断符合情况");
    r.Choice(agree, "VAM19", "门诊与出院", kAgreement);
    r.Choice(agree, "VAM20", "入院与出院", kAgreement);

    // Same columns as the western grid, with one more diagnosis class, 7.
    tv_CDiagnos = &NewChildGrid(
        *this, "cg_CDiagnos", "tv_CDiagnos", "其他诊断", ts_CDiag, &ds_CDiagnos,
        {{"VAO11", "诊断分类",
          {{"3", "其他诊断"}, {"5", "医院感染"}, {"7", "损伤中度外部因素"}, {"10", "并发症"}}},
         {"BAK05", "出院诊断"},
         {"BAK02", "ICD10"},
         {"ABX01", "出院情况", {{"1", "治愈"}, {"2", "好转"}, {"3", "未愈"}, {"4", "死亡"}, {"5", "其他"}}},
         {"VAO19", "发生(现)日期"},
         {"VAO18", "疑珍"}});

    // The grids' diagnosis columns: name and code by the lookups, a typed code as it stands.
    for (auto [view, kind] : {std::pair{tv_WDiagnos, false}, std::pair{tv_CDiagnos, true}}) {
        ui::GridTableView& v = *view;
        const bool traditional = kind;  // a lambda takes a copy, not the binding
        // Buttons()[0] is the edit's first button; its click hands the view and the page flag to
        // OtherDiagnosisName.
        auto& name = v.ColumnByField("BAK05")->SetProperties<ui::ButtonEditProperties>();
        name.Buttons()[0].on_click = [this, &v, traditional](ui::Component&) {
            OtherDiagnosisName(v, traditional);
        };
        // Only the traditional grid's name column rejects an empty value.
        if (traditional)
            name.OnValidate = [](ui::ValidateArgs& a) {
                // A null display value counts as empty, and so does whitespace, e.g. "  " trims to
                // nothing and raises the error.
                if (Trim(a.display_value.IsNull() ? std::string() : a.display_value.AsText())
                        .empty()) {
                    a.error = true;
                    a.error_text = "出院诊断不能为空!";
                }
            };
        auto& code = v.ColumnByField("BAK02")->SetProperties<ui::ButtonEditProperties>();
        code.Buttons()[0].on_click = [this, &v, traditional](ui::Component&) {
            OtherDiagnosisCode(v, traditional);
        };
        // Each grid's typed code goes to its own table, kbm_CDiagnos or kbm_WDiagnos, captured by
        // reference to the form member.
        MemTable& table = traditional ? kbm_CDiagnos : kbm_WDiagnos;
        code.OnEditValueChanged = [this, &table](ui::Component&) { OtherDiagnosisCodeTyped(table); };
        v.ColumnByField("VAO19")->SetProperties<ui::DateEditProperties>().OnValidate =
            [this](ui::ValidateArgs& a) { ValidateDate(a); };
        auto& suspected = v.ColumnByField("VAO18")->SetProperties<ui::CheckBoxProperties>();
        // The suspected column stores 1 and 0, like the Check rows.
        suspected.SetValues(Variant(1), Variant(0));
    }
}

void TfrmQMPatient_VAM1_Edit::CreateOperationPage() {
    // Ten plain columns; the editors are replaced below, column by column.
    tv_Oper = &NewChildGrid(
        *this, "cg_Oper", "tv_Oper", "手术记录", ts_Oper, &ds_Oper,
        {{"RAB03", "手术日期"}, {"BAK05", "手术名称"}, {"BAK02", "ICD编码"},
         {"BCE03A", "手术者"}, {"BCE03B", "Ⅰ助"}, {"BCE03C", "Ⅱ助"}, {"RAB09", "麻醉方式"},
         {"AAB01", "切口等级"}, {"ABD01", "愈合等级"}, {"BCE03D", "麻醉医师"}});
    ui::GridTableView& v = *tv_Oper;
    // Kept so the enter handler below can be attached to the grid itself.
    cg_Oper = v.GetGrid();
    v.ColumnByField("RAB03")->SetProperties<ui::DateEditProperties>().OnValidate =
        [this](ui::ValidateArgs& a) { ValidateDate(a); };
    // Argument source built at click time: the trimmed cell text plus "%", quoted, e.g. " abc "
    // gives a quoted abc%.
    auto pattern = [this, &v] {
        return std::vector<Variant>{Variant(QuotedStr(std::string(Trim(CellText(v))) + "%"))};
    };
    // Replaces the column's editor with a button edit and runs click from its first button.
    auto button = [&v](const char* field, std::function<void()> click) {
        auto& p = v.ColumnByField(field)->SetProperties<ui::ButtonEditProperties>();
        p.Buttons()[0].on_click = [click = std::move(click)](ui::Component&) { click(); };
    };
    // The operation pick copies both code and name into the current row.
    button("BAK05", [this, &v, pattern] {
        PickIntoRow(v, 4196, pattern, kPickListMode, {{"BAK02", "BAK02"}, {"BAK05", "BAK05"}});
    });
    // The four staff columns share lookup 1663 with "01", each copying BCE03 into itself; field
    // points at a literal, so capturing it by value is enough.
    for (const char* field : {"BCE03A", "BCE03B", "BCE03C", "BCE03D"})
        button(field, [this, &v, field] {
            PickIntoRow(v, 1663, [] { return std::vector<Variant>{Variant(QuotedStr("01"))}; },
                        kPickListMode, {{"BCE03", field}});
        });
    button("RAB09",
           [this, &v, pattern] { PickIntoRow(v, 814, pattern, kPickListMode, {{"BBX05", "RAB09"}}); });
    // Two lookup combos, each over its own list, storing the key and showing the text.
    for (auto [field, script, key, text] :
         std::initializer_list<std::tuple<const char*, int32_t, const char*, const char*>>{
             {"AAB01", 806, "AAB01", "AAB02"}, {"ABD01", 4197, "ABD01", "ABD02"}}) {
        auto& p = v.ColumnByField(field)->SetProperties<ui::LookupComboBoxProperties>();
        p.SetListSource(&ListSource(script));
        p.SetKeyFieldNames(key);
        p.SetListFieldNames(text);
    }
    // Entering an empty operation grid starts its first row.
    cg_Oper->OnEnter = [this](ui::WinControl&) {
        // Nothing happens while the table is inactive or already has rows, so only entering an
        // empty open table adds one.
        if (!kbm_Oper.Active() || !kbm_Oper.IsEmpty()) return;
        // Append then Post stores the blank row at once.
        kbm_Oper.Append();
        kbm_Oper.Post();
    };

    // The allergy grid shares the operation page, docked at its bottom below the operation grid.
    tv_Sensitive = &NewChildGrid(*this, "cg_Sensitive", "tv_Sensitive", "过敏记录", ts_Oper,
                                 &ds_Sensitive, {{"VAN09", "记录时间"}, {"BBX05", "过敏药物"}},
                                 ui::Align::Bottom);
    ui::GridTableView& s = *tv_Sensitive;
    s.ColumnByField("VAN09")->SetProperties<ui::DateEditProperties>().OnValidate =
        [this](ui::ValidateArgs& a) { ValidateDate(a); };
    auto& drug = s.ColumnByField("BBX05")->SetProperties<ui::ButtonEditProperties>();
    drug.Buttons()[0].on_click = [this, &s](ui::Component&) {
        // Drug lookup 1367 with the trimmed prefix pattern, copying BBX01 and BBX05.
        PickIntoRow(s, 1367,
                    [this, &s] {
                        return std::vector<Variant>{
                            Variant(QuotedStr(std::string(Trim(CellText(s))) + "%"))};
                    },
                    kPickListMode, {{"BBX01", "BBX01"}, {"BBX05", "BBX05"}});
    };
}

void TfrmQMPatient_VAM1_Edit::CreateStayPage() {
    cvg_InHos = &NewVerticalGrid(*this, "cvg_InHos", ts_InHos, &ds_MedicalCase, ui::Align::Client);
    ui::VerticalGrid& g = *cvg_InHos;
    FrontPageRows r(g, *this);
    // Like the western staff picker, but the quoted kind comes per row: "01" or "02".
    auto staff = [this, &g](const char* field, const char* kind) {
        return [this, &g, field, kind] {
            PickIntoRecord(g, 623, [kind] { return std::vector<Variant>{Variant(QuotedStr(kind))}; },
                           kPickListMode, {{"BCE03", field}});
        };
    };
    // With a null parent these rows sit at the top level, outside any category.
    ui::VerticalGridRow* top = nullptr;
    r.Choice(top, "VAM08", "HBsAg", kTest);
    r.Choice(top, "VAM09", "HCV-AB", kTest);
    r.Choice(top, "VAM10", "HIV-AB", kTest);
    col_VAE33 = r.Text(top, "VAE33", "抢救次数");
    col_VAE34 = r.Text(top, "VAE34", "成功次数");
    r.Choice(top, "VAM17", "抢救方法", kTreatment);
    r.Check(top, "VAM12", "住院期出现危重");
    r.Check(top, "VAM13", "急诊");
    r.Check(top, "VAM11", "疑难情况");
    r.Button(top, "VAM38", "死亡原因", [this, &g] {
        // Uses kPickAllMode and passes an already quoted literal rather than calling QuotedStr.
        PickIntoRecord(g, 8027, [] { return std::vector<Variant>{Variant("'D'")}; }, kPickAllMode,
                       {{"BAK05", "VAM38"}});
    }, kTagDeathCause);
    r.Date(top, "VAM39", "死亡时间", true, [this](ui::ValidateArgs& a) { ValidateDate(a); });
    r.Check(top, "VAE38", "尸检");
    r.Check(top, "VAM40", "本院第一例");
    // Bound to the same field as the row above; the explicit name gives this row its own name.
    r.Check(top, "VAM40", "首例手术", "col_VAM40B");
    r.Check(top, "VAM41", "首例治疗");
    r.Check(top, "VAM42", "首例检查");
    r.Check(top, "VAM43", "首例诊断");
    // The follow-up rows are kept in members; a change to VAE35 runs FollowUpChanged.
    col_VAE35 = r.Check(top, "VAE35", "随诊");
    col_VAE36 = r.Text(top, "VAE36", "随诊周期");
    col_VAE37 = r.Choice(top, "VAE37", "随诊单位", {{"Y", "年"}, {"M", "月"}, {"W", "周"}, {"D", "天"}});
    r.Check(top, "VAM45", "示教病例");
    r.Check(top, "VAM46", "科研病例");
    r.Choice(top, "VAM49", "输液反应", {{"0", "否"}, {"1", "是"}, {"2", "未输"}});
    r.Check(top, "VAM55", "院际会诊");
    r.Text(top, "VAM56", "远程会诊");
    r.Choice(top, "VAM47", "输血前9项检查", {{"1", "是"}, {"2", "否"}, {"3", "部分"}});
    r.Check(top, "VAM48", "输血反应");
    r.Check(top, "VAM37", "中度烧伤");
    r.Check(top, "VAM66", "部分病种");
    ui::VerticalGridRow* blood = r.Category("cat_Blood", "输血品种");
    r.Text(blood, "VAM50", "1.红细胞");
    r.Text(blood, "VAM51", "2.血小板");
    r.Text(blood, "VAM52", "3.血浆");
    r.Text(blood, "VAM53", "4.全血");
    r.Text(blood, "VAM54", "5.其他");
    ui::VerticalGridRow* care = r.Category("cat_Care", "护理等级");
    r.Text(care, "VAM57", "1.特级(时)");
    r.Text(care, "VAM58", "2.I级(日)");
    r.Text(care, "VAM59", "3.II级(日)");
    r.Text(care, "VAM60", "4.III级(日)");
    r.Text(care, "VAM61", "5.重症监护(时)");
    r.Text(care, "VAM62", "6.特护(日)");
    ui::VerticalGridRow* anti = r.Category("cat_Antibiotic", "抗生素");
    r.Check(anti, "VAM64", "使用抗生素");
    r.Text(anti, "VAM74", "抗生素种类", 100);
    r.Choice(anti, "VAM72", "使用抗生素目的", {{"1", "预防"}, {"2", "治疗"}});
    r.Choice(anti, "VAM73", "使用抗生素方案", {{"1", "单独使用"}, {"2", "联合使用"}});
    r.Text(anti, "VAM75", "使用天数");
    r.Choice(anti, "VAM76", "并发症", {{"1", "有"}, {"2", "无"}});
    r.Choice(anti, "VAM77", "合并症", {{"1", "有"}, {"2", "无"}});
    ui::VerticalGridRow* people = r.Category("cat_Staff", "人员");
    // Ten staff rows, each picking with its own kind; the field also names the row.
    for (auto [field, caption, kind] :
         std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"VAM26", "科主任", "01"}, {"VAM27", "副主任医师", "01"}, {"VAM31", "主治医师", "01"},
             {"BCE03C", "住院医师", "01"}, {"VAM28", "进修医师", "01"},
             {"VAM29", "研究生实习医师", "01"}, {"VAM30", "实习医师", "01"},
             {"BCE03", "护士长", "02"}, {"VAM68", "编码员", "01"}, {"VAM70", "创建者", "01"}})
        r.Button(people, field, caption, staff(field, kind));
    r.Choice(people, "VAM33", "病案质量", {{"1", "甲"}, {"2", "乙"}, {"3", "丙"}});
    r.Button(people, "VAM34", "质控医师", staff("VAM34", "01"));
    r.Button(people, "VAM35", "质控护士", staff("VAM35", "02"));
    r.Date(people, "VAM36", "质控日期");
    r.Date(people, "VAM71", "创建日期");

    g.OnEditValueChanged = [this](ui::VerticalGrid&, ui::VerticalGridRow& row) {
        if (&row == col_VAE35) FollowUpChanged();
    };

    // The transfer record grid docks below the stay grid on the same page.
    tv_RAA = &NewChildGrid(*this, "cg_RAA", "tv_RAA", "转科记录", ts_InHos, &ds_RAA,
                           {{"RAA06", "转科日期"}, {"BCK03A", "转入科室"}, {"BCK03B", "转入病区"}},
                           ui::Align::Bottom);
    ui::GridTableView& t = *tv_RAA;
    t.ColumnByField("RAA06")->SetProperties<ui::DateEditProperties>().OnValidate =
        [this](ui::ValidateArgs& a) { ValidateDate(a); };
    for (auto [bound_field, bound_kind, bound_id] :
         std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"BCK03A", "01", "BCK01"}, {"BCK03B", "02", "BCK01A"}}) {
        const char* field = bound_field;  // lambdas take copies, not the bindings
        const char* kind = bound_kind;
        const char* id = bound_id;
        auto& p = t.ColumnByField(field)->SetProperties<ui::ButtonEditProperties>();
        // Lookup 8026 with the quoted kind copies BCK01 into the id field and BCK03 into the
        // clicked column, e.g. BCK03B fills BCK01A and BCK03B with kind "02".
        p.Buttons()[0].on_click = [this, &t, field, kind, id](ui::Component&) {
            PickIntoRow(t, 8026, [kind] { return std::vector<Variant>{Variant(QuotedStr(kind))}; },
                        kPickListMode, {{"BCK01", id}, {"BCK03", field}});
        };
    }

    // The second transfer grid lives on the tab that starts hidden, shown only while VAM04 is
    // checked.
    tv_ChangeDept = &NewChildGrid(*this, "cg_ChangeDept", "tv_ChangeDept", "病人转科",
                                  ts_ChangeDept, &ds_ChangeDept,
                                  {{"BCK03", "转科科别"}, {"VBP06", "转科日期"}});
    ui::GridTableView& c = *tv_ChangeDept;
    c.ColumnByField("VBP06")->SetProperties<ui::DateEditProperties>().OnValidate =
        [this](ui::ValidateArgs& a) { ValidateDate(a); };
    c.ColumnByField("BCK03")->SetProperties<ui::ButtonEditProperties>().Buttons()[0].on_click =
        [this, &c](ui::Component&) {
            // No arguments are passed; the picked BCK01 and BCK03 fill the same-named fields.
            PickIntoRow(c, 622, {}, kPickListMode, {{"BCK01", "BCK01"}, {"BCK03", "BCK03"}});
        };
}

void TfrmQMPatient_VAM1_Edit::CreateCardPages() {
    // ---- 妇婴卡
    cvg_RAC1 = &NewVerticalGrid(*this, "cvg_RAC1", ts_Baby, &ds_RAC1, ui::Align::Top);
    // Unlike the other vertical grids, the card grid may append, so a new card record can be
    // started.
    cvg_RAC1->OptionsData().appending = true;
    {
        // Scoped so this FrontPageRows ends before the tumour card builds its own.
        FrontPageRows r(*cvg_RAC1, *this);
        r.Date(nullptr, "RAC01", "分娩时间", true);
        for (auto [field, caption] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"RAC02", "产检次数"}, {"RAC03", "孕次"}, {"RAC04", "胎次"}, {"RAC05", "胎数"},
                 {"RAC06", "孕周"}, {"RAC07", "第一产时"}, {"RAC08", "第二产时"},
                 {"RAC09", "第三产时"}, {"RAC10", "总产程时间"}, {"RAC11", "产后出血量"}})
            r.Text(nullptr, field, caption);
    }
    const Items births = {{"1", "活产"}, {"2", "死产"}, {"3", "死胎"}};
    // The cord list is reused by the three cord columns RAD16 to RAD18.
    const Items cord = {{"1", "正常"}, {"2", "绕颈"}, {"3", "脱垂"}, {"4", "低置"},
                        {"5", "过长"}, {"6", "过短"}, {"7", "缠绕"}, {"8", "绞窄"}};
    tv_RAD1 = &NewChildGrid(
        *this, "cg_RAD1", "tv_RAD1", "婴儿信息", ts_Baby, &ds_RAD1,
        {{"VAP01", "产科登记婴儿ID"}, {"ROWNR", "次序"}, {"RAD05", "姓名"},
         {"ABW01", "性别", {{"0", "未知"}, {"1", "男"}, {"2", "女"}}}, {"RAD07", "生日"},
         {"RAD08", "畸形", {{"0", "无"}, {"1", "有 "}}}, {"RAD09", "畸形种类"}, {"RAD10", "胎位"},
         {"RAD11", "膜破情况", {{"1", "自然"}, {"2", "人工"}, {"3", "不明"}}},
         {"RAD12", "早破(小时)"},
         {"RAD13", "羊水情况",
          {{"1", "清"}, {"2", "混浊"}, {"3", "Ⅰ度混浊"}, {"4", "Ⅱ度混浊"}, {"5", "Ⅲ度混浊"}}},
         {"RAD14", "羊水量(CC)"}, {"RAD15", "会阴破裂程度", {{"1", "Ⅰ"}, {"2", "Ⅱ"}, {"3", "Ⅲ"}}},
         {"RAD16", "脐带情况1", cord}, {"RAD17", "脐带情况2", cord}, {"RAD18", "脐带情况3", cord},
         {"RAD19", "胎盘情况", {{"1", "正常"}, {"2", "钙化"}, {"3", "梗塞"}, {"4", "其他"}}},
         {"RAD20", "分娩结果", births}, {"RAD21", "身长"}, {"RAD22", "体重"},
         {"RAD23", "婴儿转归", {{"1", "死亡"}, {"2", "转科"}, {"3", "出院"}}},
         {"RAD24", "呼吸", {{"1", "自然"}, {"2", "Ⅰ度窒息"}, {"3", "Ⅱ度窒息"}}},
         {"RAD25", "Apgar评分(1分钟)"}, {"RAD26", "Apgar评分(5分钟)"},
         {"RAD27", "Apgar评分(10分钟)"}, {"RAD28", "感染次数"}, {"RAD29", "主要医院感染名称"},
         {"RAD30", "ICD10"}, {"RAD31", "抢救次数"},
         {"RAD32", "抢救措施", {{"1", "吸羊水"}, {"2", "插管"}, {"3", "充氧"}, {"4", "用药"}}},
         {"RAD33", "成功次数"}, {"RAD35", "死亡时间"}},
        ui::Align::Client);
    ui::GridTableView& babies = *tv_RAD1;
    babies.ColumnByField("VAP01")->SetProperties<ui::ButtonEditProperties>().Buttons()[0].on_click =
        [this, &babies](ui::Component&) {
            // An empty cell gives "1 = 1", which matches all rows; text "123" gives a match on
            // VAP01 or VAA07 cast to text equalling the quoted 123.
            const std::string text(Trim(CellText(babies)));
            const std::string condition =
                text.empty() ? "1 = 1"
                             : "(Cast(VAP01 As VarChar(20)) = " + QuotedStr(text) +
                                   " Or Cast(VAA07 As VarChar(20)) = " + QuotedStr(text) + ")";
            // The whole condition goes as one argument; six columns are copied, some renamed, e.g.
            // VAP05 into RAD05 and VAP09 into RAD08.
            PickIntoRow(babies, 8000, [condition] { return std::vector<Variant>{Variant(condition)}; },
                        kPickListMode,
                        {{"VAP01", "VAP01"}, {"ROWNR", "ROWNR"}, {"VAP05", "RAD05"},
                         {"ABW01", "ABW01"}, {"VAP07", "RAD07"}, {"VAP09", "RAD08"}});
        };
    tv_RAE1 = &NewChildGrid(*this, "cg_RAE1", "tv_RAE1", "婴儿诊断信息", ts_Baby, &ds_RAE1,
                            {{"BAK05", "诊断疾病"},
                             {"ABX01", "疗效",
                              {{"1", "治愈"}, {"2", "好转"}, {"3", "未愈"}, {"4", "死亡"}, {"5", "其他"}}}},
                            ui::Align::Bottom);
    ui::GridTableView& baby_diagnoses = *tv_RAE1;
    baby_diagnoses.ColumnByField("BAK05")->SetProperties<ui::ButtonEditProperties>().Buttons()[0].on_click =
        [this, &baby_diagnoses](ui::Component&) {
            // Diagnosis lookup 638 with the trimmed prefix pattern, copying BAK01 and BAK05.
            PickIntoRow(baby_diagnoses, 638,
                        [this, &baby_diagnoses] {
                            return std::vector<Variant>{Variant(
                                QuotedStr(std::string(Trim(CellText(baby_diagnoses))) + "%"))};
                        },
                        kPickListMode, {{"BAK01", "BAK01"}, {"BAK05", "BAK05"}});
        };

    // ---- 肿瘤卡: the multiple choices hold the chosen items' numbers joined by ";".
    cvg_RAG1 = &NewVerticalGrid(*this, "cvg_RAG1", ts_Tumour, &ds_RAG1, ui::Align::Top);
    // Appending is enabled here too, as on the delivery card.
    cvg_RAG1->OptionsData().appending = true;
    {
        FrontPageRows r(*cvg_RAG1, *this);
        auto multiple = [&r](const char* field, const char* caption, const char* hint) {
            // Read as a regular expression, the mask admits empty text or digits 1 to 6 joined by
            // ";", e.g. "1;3;6"; the hint lists what each number means.
            r.Masked(nullptr, field, caption, "([1-6](;[1-6])*)?")->SetHint(hint);
        };
        r.Choice(nullptr, "RAG04", "放疗方式", {{"1", "根治性"}, {"2", "姑息性"}, {"3", "辅助性"}});
        r.Choice(nullptr, "RAG05", "放疗程式", {{"1", "连续"}, {"2", "间断"}, {"3", "分断"}});
        multiple("RAG06", "分割方式", "1常规 2超分割 3适型 4调强 5X刀 6其他");
        multiple("RAG07", "装置", "1钴 2直加 3X线 4后装 5热疗 6其他");
        r.Choice(nullptr, "RAG08", "化疗方式",
                 {{"1", "根治性"}, {"2", "姑息性"}, {"3", "新辅助性"}, {"4", "辅助性"},
                  {"5", "新药试用"}, {"6", "其他"}});
        multiple("RAG09", "化疗方法", "1全化 2半化 3A插管 4胸腔注 5髓注 6其他");
        r.Text(nullptr, "RAG02", "肿瘤病理分期码", 20);
        r.Choice(nullptr, "RAG03", "新发肿瘤", {{"0", "否"}, {"1", "是"}});
    }
    // Docked by the default Client align, between the card above and the chemotherapy grid below.
    tv_RAF1 = &NewChildGrid(*this, "cg_RAF1", "tv_RAF1", "I.放疗信息", ts_Tumour, &ds_RAF1,
                            {{"RAF03", "放疗装置"}, {"BGL01", "项目号"}, {"RAF05", "名称"},
                             {"RAF06", "剂量"}, {"RAF07", "次数"}, {"RAF08", "天数"},
                             {"RAF09", "开始日期"}, {"RAF10", "结束日期"}});
    ui::GridTableView& radio = *tv_RAF1;
    radio.ColumnByField("BGL01")->SetProperties<ui::ButtonEditProperties>().Buttons()[0].on_click =
        [this, &radio](ui::Component&) {
            // No arguments; the picked item's BGL03 fills the name column RAF05.
            PickIntoRow(radio, 8006, {}, kPickListMode, {{"BGL01", "BGL01"}, {"BGL03", "RAF05"}});
        };
    tv_RAH1 = &NewChildGrid(*this, "cg_RAH1", "tv_RAH1", "II.化疗信息", ts_Tumour, &ds_RAH1,
                            {{"RAH03", "化疗方案"}, {"RAH04", "起始日期"}, {"RAH05", "终止日期"},
                             {"BBY04", "药物ID"}, {"RAH06", "药物名称"}, {"RAH07", "药物剂量"},
                             {"RAH08", "疗程"},
                             {"RAH09", "疗效",
                              {{"1", "CR"}, {"2", "PR"}, {"3", "MR"}, {"4", "S"}, {"5", "P"}, {"6", "NA"}}}},
                            ui::Align::Bottom);
    ui::GridTableView& chemo = *tv_RAH1;
    chemo.ColumnByField("BBY04")->SetProperties<ui::ButtonEditProperties>().Buttons()[0].on_click =
        [this, &chemo](ui::Component&) {
            PickIntoRow(chemo, 5238,
                        [this, &chemo] {
                            // The pattern is the quoted cell text plus "%".
                            return std::vector<Variant>{Variant(QuotedStr(CellText(chemo) + "%"))};
                        },
                        kPickListMode, {{"BBY01", "BBY01"}, {"BBY04", "BBY04"}, {"BBY04", "RAH06"}});
        };

    // ---- 住院费用
    tv_RAI1 = &NewChildGrid(*this, "cg_RAI1", "tv_RAI1", "住院费用", ts_Fee, &ds_RAI1,
                            {{"ABA02", "费用类别"}, {"RAI04", "金额"}});
}

}  // namespace qm
