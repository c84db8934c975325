/*
 * Lets a user choose one patient to keep and a set of duplicate candidates, tick the candidates to
 * merge, and pass them to a stored procedure. kbm_BlPatInfo holds the kept patient and
 * kbm_HbPatInfo the candidates. Host scripts load both, and until the merge runs they change only
 * in memory, through ticks and the swap done by Exchange. FormShown fills the match conditions and
 * loads the kept patient from PatientId; candidates then come from LoadCandidates, by a match
 * condition or by a picked patient id. Merge checks the ticks, writes every candidate with its
 * tick into an XML document, and runs the procedure with that document and the kept id.
 */
#include "patient/Tfrm_QMPatient_PatMerge.h"

#include <memory>

#include "data/TCoreDM.h"
#include "data/dataset_xml.h"
#include "data/image_combo_fill.h"
#include "frame/TQmApplication.h"
#include "patient/TFrm_QMPatient_SelPat.h"
#include "platform/memtable/current_record.h"
#include "platform/text/error.h"
#include "platform/text/sql_text.h"
#include "platform/text/strings.h"
#include "platform/toolkit/choice_properties.h"
#include "ui/MsgBox.h"
#include "ui/grid_layout.h"

namespace qm {
namespace {

constexpr int32_t kMatchConditionScript = 11950;
constexpr int32_t kCandidatesScript = 11951;
constexpr int32_t kKeptPatientScript = 11952;
// Used whenever the condition is empty or null, both as the preset choice and as the match column.
constexpr const char* kDefaultMatch = "姓名";
constexpr const char* kPatientIdColumn = "病人ID";
constexpr const char* kRelatedColumn = "相关ID";
constexpr const char* kTickField = "selected";
// The kept patient's id and the XML document are bound as parameters rather than pasted into the
// statement text.
constexpr const char* kMergeStatement = "Exec QMPatient_VAA1_Merage :VAA01 , :XML ";

// A patient's merge partner, 0 when he never took part in a merge.
int32_t MergeRelation(MemTable& table) { return CurrentInteger(table, kRelatedColumn); }

// The grid's own columns created from the table, its stored layout applied, and the created
// `selected` column hidden.
void ShowColumnsOfTable(ui::GridTableView& view) {
    view.CreateColumnsFromFields();
    LoadGridLayout(view);
    // The column created for the tick field, named the view name plus "selected", is hidden
    // because col_Selected shows the tick instead.
    for (ui::GridColumn* c : view.Columns())
        if (c->Name() == view.Name() + kTickField) c->SetVisible(false);
}

}  // namespace

Tfrm_QMPatient_PatMerge::Tfrm_QMPatient_PatMerge(ui::Component* owner) : TCForm(owner) {}

Tfrm_QMPatient_PatMerge::~Tfrm_QMPatient_PatMerge() {
    cxGridTv1->SetDataSource(nullptr);
    cg_BlGridTv1->SetDataSource(nullptr);
}

void Tfrm_QMPatient_PatMerge::LoadDesign() {
    SetCaption("病人合并");
    SetClientSize(760, 520);
    ds_BlPatInfo.SetDataSet(&kbm_BlPatInfo);
    ds_HbPatInfo.SetDataSet(&kbm_HbPatInfo);
    CreateCommands();
    CreateGrids();
}

void Tfrm_QMPatient_PatMerge::CreateGrids() {
    pnl_Condition = &Create<ui::Panel>("pnl_Condition");
    pnl_Condition->SetParent(this);
    pnl_Condition->SetAlign(ui::Align::Top);
    cic_Condition = &ui::AddEditor<ui::ImageComboBox>(
        *pnl_Condition,
        {.name = "cic_Condition", .bounds = ui::Rect::FromSize(60, 8, 160, 21), .hint = "条件"});

    // Both grids share this setup: numbered row indicators, no group-by box and one level. The
    // second grid's Client alignment lets it fill the space below the first.
    auto grid = [this](const char* grid_name, const char* view_name, const char* level,
                       const char* level_caption, ui::Align align) {
        ui::Grid& g = Create<ui::Grid>(grid_name);
        g.SetParent(this);
        g.SetAlign(align);
        g.SetBounds(0, 0, 760, 160);
        ui::GridTableView& v = g.CreateView(view_name);
        v.OptionsView().indicator = true;
        v.OptionsView().indicator_row_numbers = true;
        v.OptionsView().group_by_box = false;
        g.AddLevel({.name = level, .caption = level_caption, .view = &v});
        return std::pair{&g, &v};
    };
    std::tie(cxGrid1, cxGridTv1) =
        grid("cxGrid1", "cxGridTv1", "cxGrid1Level1", "保留病人资料", ui::Align::Top);
    cxGridTv1->SetDataSource(&ds_BlPatInfo);
    cxGridTv1->OptionsData() = {
        .editing = false, .inserting = false, .deleting = false, .appending = false};
    std::tie(cg_BlGrid, cg_BlGridTv1) =
        grid("cg_BlGrid", "cg_BlGridTv1", "cg_BlGridLevel1", "被合并病人资料", ui::Align::Client);
    cg_BlGridTv1->SetDataSource(&ds_HbPatInfo);
    // The candidate view allows editing so that the tick cell can change; the kept view above is
    // read-only.
    cg_BlGridTv1->OptionsData() = {
        .editing = true, .inserting = false, .deleting = false, .appending = false};
    // col_Selected starts unbound. LoadCandidates binds it to the tick field after the first load
    // has created the other columns.
    col_Selected = &cg_BlGridTv1->AddColumn({.name = "col_Selected", .caption = "选择", .width = 40});
    col_Selected->SetProperties<ui::CheckBoxProperties>().SetValues(Variant(1), Variant(0));
    // The tick is the one thing a user changes here: a double-click or the space bar on a row.
    cg_BlGridTv1->OnDblClick = [this](ui::GridTableView&) { ToggleTick(); };
    cg_BlGridTv1->OnKeyDown = [this](ui::GridTableView&, ui::Key& key, ui::ShiftState) {
        if (key == ui::keys::Space) {
            ToggleTick();
            // Setting the key to 0 marks it as handled once the tick is toggled.
            key = 0;
        }
    };

    // Each grid's pop-up menu keeps the user's layout of that grid.
    pm_Kept = &AddGridLayoutMenu(*this, "pm_Kept", *cxGridTv1);
    pm_Candidates = &AddGridLayoutMenu(*this, "pm_Candidates", *cg_BlGridTv1);
}

void Tfrm_QMPatient_PatMerge::CreateCommands() {
    ActionList1 = &Create<ui::ActionList>("ActionList1");
    auto add = [this](ui::ActionDef def) { return &ActionList1->Add(def); };
    Action_Select = add({.name = "Action_Select",
                         .caption = "选择",
                         .shortcut = "Ctrl+Del",
                         .on_execute = [this](ui::Action&) { PickCandidate(); }});
    Action_Match = add({.name = "Action_Match",
                        .caption = "智能匹配",
                        .on_execute = [this](ui::Action&) { MatchCandidates(); }});
    Action_Change = add({.name = "Action_Change",
                         .caption = "交换",
                         .shortcut = "Ctrl+N",
                         .on_execute = [this](ui::Action&) { Exchange(); }});
    Action_Merage = add({.name = "Action_Merage",
                         .caption = "合并",
                         .shortcut = "Ctrl+E",
                         .on_execute = [this](ui::Action&) { Merge(); }});
    Action_Close = add({.name = "Action_Close",
                        .caption = "退出",
                        .on_execute = [this](ui::Action&) { Close(); }});
    BarManager1 = &Create<ui::BarManager>("BarManager1");
    std::vector<ui::BarItem*> items;
    for (ui::Action* a : {Action_Select, Action_Match, Action_Change, Action_Merage, Action_Close})
        items.push_back(&BarManager1->Add<ui::BarButton>({.name = "btn_" + a->Name().substr(7),
                                                          .action = a}));
    BarManager1->AddBar("Bar1", "工具栏", items);
}

// ---- Showing

void Tfrm_QMPatient_PatMerge::FormShown() {
    TCForm::FormShown();
    TCoreDM& dm = CoreDM();
    // conditions points at the same properties the fill writes into, so the loop below reads the
    // items just filled.
    ui::ImageComboBoxProperties* conditions = &cic_Condition->Properties();
    FillImageComboFromSQL(dm, &cic_Condition->Properties(), GetScript(kMatchConditionScript),
                          "FieldName", "Des");
    // match_columns_ is rebuilt on each showing from the offered values, with a null value
    // standing for the default column. LoadCandidates accepts only these names and 病人ID.
    match_columns_.clear();
    for (const ui::ImageComboItem& item : conditions->Items())
        match_columns_.insert(item.value.IsNull() ? kDefaultMatch : item.value.AsText());
    cic_Condition->SetEditValue(Variant(kDefaultMatch));
    // The kept patient is loaded from PatientId; AdmissionId is never read.
    LoadKeptPatient(PatientId);
}

void Tfrm_QMPatient_PatMerge::LoadKeptPatient(int32_t id) {
    CoreDM().OpenSQLToTable(kbm_BlPatInfo, CoreDM().FormatScript(kKeptPatientScript, {Variant(id)}),
                            true, true);
    // Columns are created only on the first load; later loads reuse them along with the stored
    // layout.
    if (cxGridTv1->ColumnCount() == 0) ShowColumnsOfTable(*cxGridTv1);
}

int32_t Tfrm_QMPatient_PatMerge::KeptPatient() const {
    // Reads the current record of the kept table, which LoadKeptPatient fills with the kept
    // patient.
    return HasRecords(kbm_BlPatInfo) ? CurrentInteger(kbm_BlPatInfo, kPatientIdColumn) : 0;
}

// ---- Candidates

void Tfrm_QMPatient_PatMerge::LoadCandidates(const std::string& column, const std::string& value) {
    // The column is pasted into the statement as a name: only the columns offered are taken.
    if (column != kPatientIdColumn && !match_columns_.count(column))
        throw Error("不能按[" + column + "]匹配病人.");
    TCoreDM& dm = CoreDM();
    // Fewer than two columns means only col_Selected exists, so nothing has been loaded yet.
    const bool first_load = cg_BlGridTv1->ColumnCount() < 2;
    cg_BlGridTv1->BeginUpdate();
    dm.SuspendTableEvents(kbm_HbPatInfo);
    try {
        // On the first load, col_Selected stays unbound while the table opens and the columns are
        // created, and is bound to the tick field afterwards. ToggleTick does nothing while it is
        // unbound.
        if (first_load) col_Selected->SetFieldName("");
        // The value is quoted before formatting. The kept patient's id goes in as the third
        // argument, which is 0 when none is loaded.
        dm.OpenSQLToTable(kbm_HbPatInfo,
                          dm.FormatScript(kCandidatesScript, {Variant(column), Variant(QuotedStr(value)),
                                                              Variant(KeptPatient())}),
                          false, true);
        if (first_load) {
            ShowColumnsOfTable(*cg_BlGridTv1);
            col_Selected->SetFieldName(kTickField);
        }
    } catch (...) {
        // A failed load still resumes the table events and ends the grid update before the
        // exception is rethrown, so the grid is not left frozen.
        dm.ResumeTableEvents(kbm_HbPatInfo, 0);
        cg_BlGridTv1->EndUpdate();
        throw;
    }
    dm.ResumeTableEvents(kbm_HbPatInfo, 0);
    cg_BlGridTv1->EndUpdate();
}

void Tfrm_QMPatient_PatMerge::PickCandidate() {
    std::string chosen;
    // SelectPatient receives the kept id, and anything but OK leaves the candidates unchanged. The
    // chosen text is matched against 病人ID, which LoadCandidates always accepts.
    if (SelectPatient(KeptPatient(), chosen) != ui::mr::Ok) return;
    LoadCandidates(kPatientIdColumn, chosen);
}

void Tfrm_QMPatient_PatMerge::MatchCandidates() {
    const Variant condition = cic_Condition->EditValue();
    // Only a value present among the combo's items passes this check.
    if (cic_Condition->Properties().IndexOf(condition) < 0)
        throw Error("请选择只能匹配的条件.");
    // With no kept patient there is nothing to match against, so the call does nothing.
    if (!HasRecords(kbm_BlPatInfo)) return;
    const std::string column =
        condition.IsNull() || condition.AsText().empty() ? kDefaultMatch : condition.AsText();
    // Candidates must equal the kept patient's own value in that column. For example, condition 姓名
    // loads the candidates bearing the kept patient's name.
    LoadCandidates(column, CurrentText(kbm_BlPatInfo, column));
}

void Tfrm_QMPatient_PatMerge::ToggleTick() {
    // Nothing happens when there are no candidates, or before the first candidate load has bound
    // col_Selected.
    if (!HasRecords(kbm_HbPatInfo) || col_Selected->FieldName().empty()) return;
    const int record = cg_BlGridTv1->FocusedRecordIndex();
    if (record < 0) return;
    const Variant now = cg_BlGridTv1->Value(record, *col_Selected);
    // Only 1 counts as ticked. A tick of 1 becomes 0, and null or any other value becomes 1.
    const bool ticked = !now.IsNull() && now.AsInteger() == 1;
    cg_BlGridTv1->EditCell(record, *col_Selected, Variant(ticked ? 0 : 1));
}

// ---- 交换

void Tfrm_QMPatient_PatMerge::Exchange() {
    if (!HasRecords(kbm_BlPatInfo) || !HasRecords(kbm_HbPatInfo))
        throw Error("没有需要交换的客户资料.");
    if (MergeRelation(kbm_HbPatInfo) > 0)
        throw Error("当前被合并客户资料存在合并记录，不能作为保留病人信息！");
    // The candidate's id is read before its row is deleted, and it is used afterwards to reload
    // the kept table.
    const int32_t taken = CurrentInteger(kbm_HbPatInfo, kPatientIdColumn);
    TCoreDM& dm = CoreDM();
    // Events and controls are restored on every path; on failure the exception is rethrown after
    // restoring them.
    dm.SuspendTableEvents(kbm_HbPatInfo);
    kbm_HbPatInfo.DisableControls();
    try {
        kbm_HbPatInfo.Delete();
        // The former kept patient joins the candidates, unticked.
        for (int row = 0; row < kbm_BlPatInfo.RecordCount(); ++row) {
            kbm_HbPatInfo.Append();
            for (Field* f : kbm_HbPatInfo.Fields())
                if (Field* from = kbm_BlPatInfo.FindField(f->Name()))
                    f->SetValue(from->ValueAt(row));
            kbm_HbPatInfo.FieldByName(kTickField).SetValue(Variant(0));
            kbm_HbPatInfo.Post();
        }
        // The former candidate becomes the kept patient by reloading the kept table with its id.
        // This replaces kbm_BlPatInfo only after its rows have been copied.
        LoadKeptPatient(taken);
    } catch (...) {
        kbm_HbPatInfo.EnableControls();
        dm.ResumeTableEvents(kbm_HbPatInfo, 0);
        throw;
    }
    kbm_HbPatInfo.EnableControls();
    dm.ResumeTableEvents(kbm_HbPatInfo, 0);
}

// ---- 合并

void Tfrm_QMPatient_PatMerge::Merge() {
    if (!HasRecords(kbm_HbPatInfo)) throw Error("当前没有要合并的病人！");
    if (!HasRecords(kbm_BlPatInfo)) throw Error("当前没有要保留的病人！");
    if (MergeRelation(kbm_BlPatInfo) > 0) throw Error("被保留的病人信息存在合并记录.");
    bool any = false;
    Field& tick = kbm_HbPatInfo.FieldByName(kTickField);
    // The scan stops at the first row whose tick is 1; a null tick counts as unticked.
    for (int row = 0; row < kbm_HbPatInfo.RecordCount() && !any; ++row)
        any = !tick.ValueAt(row).IsNull() && tick.ValueAt(row).AsInteger() == 1;
    if (!any) throw Error("请选择需要合并的病人记录！");

    // The document lists every candidate, ticked or not, each with its tick value.
    const std::string xml = MergeDocument();
    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(true);
    query->SetSQL(kMergeStatement);
    query->ParamByName("VAA01").SetValue(Variant(KeptPatient()));
    query->ParamByName("XML").SetDataType(ParamType::WideMemo);
    query->ParamByName("XML").SetValue(Variant(xml));
    try {
        // An Abort passes through unchanged. Any other failure is shown in a message, and the
        // window stays open with no modal result set.
        dm.ExecuteQuery(*query, false, 0, "", true, true);
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        MsgBox(e.what(), "提示", ui::mb::IconError);
        return;
    }
    MsgBox("合并成功.", "提示", ui::mb::IconInformation);
    // The OK result ends the modal loop and is what OpenPatientMerge returns.
    SetModalResult(ui::mr::Ok);
}

std::string Tfrm_QMPatient_PatMerge::MergeDocument() {
    TQmApplication& app = QmApplication();
    ComPtr<IQMXMLDocument> document = app.NewXMLDocument();
    IQMXMLDocument& doc = *document;
    ComPtr<IQMXMLNode> section;
    CheckHostCall(doc.SelectOrCreateNode("/Root/VAA1", section), &doc);
    Field& id = kbm_HbPatInfo.FieldByName(kPatientIdColumn);
    Field& tick = kbm_HbPatInfo.FieldByName(kTickField);
    // Each candidate row becomes one Ie element whose VAA01 attribute is the row's 病人ID and whose
    // selected attribute is its tick, with a null tick written as 0.
    for (int row = 0; row < kbm_HbPatInfo.RecordCount(); ++row) {
        ComPtr<IQMXMLNode> item;
        CheckHostCall(section->AppendChild("Ie", item), &doc);
        const Variant selected = tick.ValueAt(row);
        CheckHostCall(item->SetAttribute("VAA01", std::to_string(id.ValueAt(row).AsInteger())),
                      &doc);
        CheckHostCall(item->SetAttribute(
                          "selected", std::to_string(selected.IsNull() ? 0 : selected.AsInteger())),
                      &doc);
    }
    AddOperInfo(doc, app);
    // A copy of the document is saved as MerageVAA1.xml in the work folder before its text is
    // returned. The save's status is checked like every other host call.
    CheckHostCall(doc.SaveToFile(app.GetPathInfo().WorkFolder + "/MerageVAA1.xml"), &doc);
    std::string xml;
    CheckHostCall(doc.GetXML(xml), &doc);
    return xml;
}

ui::ModalResult OpenPatientMerge(int32_t vaa01, int32_t vae01) {
    // The pointer owns the window and destroys it after ShowModal returns.
    std::unique_ptr<Tfrm_QMPatient_PatMerge> window(
        &ui::Form::Make<Tfrm_QMPatient_PatMerge>(nullptr));
    window->PatientId = vaa01;
    window->AdmissionId = vae01;
    return window->ShowModal();
}

}  // namespace qm
