/*
 * Manages the guarantees of one patient's stay. When the form shows, the updatable query
 * `qry_Assure` is opened to hold the entry row, and the memory table `kbm_Assure` is filled with
 * the stay's guarantees for the grid. The entry panel mirrors the query's current row through
 * ShowEntry. Save copies the panel back into that row, posts it, reloads the list and writes the
 * patient's summary, all in one transaction, and then starts a new row. Modify reopens the query
 * on the selected guarantee in edit state, and Delete removes the selected one and rewrites the
 * summary. `loading_` keeps list reloads from touching the selection.
 */
#include "deposit/Tfrm_QMPatient_VBN1.h"

#include "data/TCommonUtil.h"
#include "data/TCoreDM.h"
#include "frame/QMUserInfo.h"
#include "platform/db/connection.h"
#include "platform/memtable/current_record.h"
#include "platform/text/currency.h"
#include "platform/text/error.h"
#include "platform/text/sql_text.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"
#include "platform/toolkit/choice_properties.h"
#include "ui/MsgBox.h"
#include "ui/TQmRes.h"

namespace qm {
namespace {

// Script numbers handed to FormatScript. 979 lists the stay's guarantees and also opens the entry
// query for appending, 981 deletes one guarantee by id, 983 selects one by id, and 984 writes the
// patient's summary.
constexpr int32_t kGuaranteesScript = 979;
constexpr int32_t kDeleteGuaranteeScript = 981;
constexpr int32_t kGuaranteeScript = 983;
constexpr int32_t kSummaryScript = 984;
// Used by both the amount editor and the grid's footer sum; the section after the semicolon
// formats negative amounts.
constexpr const char* kMoneyFormat = "￥,0.00;￥-,0.00";
constexpr const char* kSeveralGuarantors = "多人担保";
constexpr const char* kSaveFailed = "发生异常，数据保存失败！";

}  // namespace

Tfrm_QMPatient_VBN1::Tfrm_QMPatient_VBN1(ui::Component* owner)
    : TCForm(owner), qry_Assure(CoreDM().NewQuery(true)) {}

Tfrm_QMPatient_VBN1::~Tfrm_QMPatient_VBN1() = default;

void Tfrm_QMPatient_VBN1::LoadDesign() {
    CreateControls();
    CreateCommands();
    // Enter moves on to the next control.
    SetKeyPreview(true);
    // Enter is swallowed by setting the key to 0 and focus moves to the next control. With no
    // active control, or inside the grid, Enter is left alone.
    OnKeyDown = [this](ui::WinControl&, ui::Key& key, ui::ShiftState) {
        if (key != ui::keys::Return || ActiveControl() == nullptr) return;
        if (ActiveControl() == cg_Assure) return;
        key = 0;
        SelectNext(ActiveControl(), true, true);
    };
}

void Tfrm_QMPatient_VBN1::CreateControls() {
    SetCaption("担保信息管理");
    constexpr int kWidth = 640, kEntryTop = 34, kEntryHeight = 84, kListHeight = 260;
    SetClientSize(kWidth, kEntryTop + kEntryHeight + kListHeight + 16);

    gb_Entry = &Create<ui::GroupBox>("gb_Entry");
    gb_Entry->SetParent(this);
    gb_Entry->SetCaption("信息输入");
    gb_Entry->SetBounds(8, kEntryTop, kWidth - 16, kEntryHeight);
    // Adds a caption to the entry group 4 pixels below `top`, so it lines up with a 21-pixel
    // editor, and ties it to that editor through SetFocusControl.
    auto label = [this](const char* name, const char* caption, int left, int top,
                        ui::WinControl* focus) {
        ui::Label& l = Create<ui::Label>(name);
        l.SetParent(gb_Entry);
        l.SetCaption(caption);
        l.SetBounds(left, top + 4, 60, 13);
        l.SetFocusControl(focus);
    };
    cte_VBN04 = &ui::AddEditor<ui::TextEdit>(
        *gb_Entry, {.name = "cte_VBN04", .bounds = ui::Rect::FromSize(70, 20, 150, 21)});
    cte_VBN04->Properties().SetMaxLength(64);
    label("lbl_VBN04", "担保人", 10, 20, cte_VBN04);
    cce_VBN05 = &ui::AddEditor<ui::CurrencyEdit>(
        *gb_Entry, {.name = "cce_VBN05", .bounds = ui::Rect::FromSize(300, 20, 120, 21)});
    static_cast<ui::CurrencyEditProperties&>(cce_VBN05->Properties())
        .SetDisplayFormat(kMoneyFormat);
    label("lbl_VBN05", "担保额", 240, 20, cce_VBN05);
    chk_Unlimited =
        &ui::AddEditor<ui::CheckBox>(*gb_Entry, {.name = "chk_Unlimited",
                                                 .bounds = ui::Rect::FromSize(430, 20, 90, 21),
                                                 .caption = "不限额度"});
    cde_VBN11 = &ui::AddEditor<ui::DateEdit>(
        *gb_Entry, {.name = "cde_VBN11", .bounds = ui::Rect::FromSize(70, 50, 150, 21)});
    static_cast<ui::DateEditProperties&>(cde_VBN11->Properties()).SetKind(ui::DateKind::DateTime);
    label("lbl_VBN11", "到期时间", 10, 50, cde_VBN11);
    chk_VBN06 =
        &ui::AddEditor<ui::CheckBox>(*gb_Entry, {.name = "chk_VBN06",
                                                 .bounds = ui::Rect::FromSize(300, 50, 90, 21),
                                                 .caption = "临时担保"});
    // Both boxes store 1 when ticked and 0 when not, which is what Checked tests. Each starts at
    // 0.
    for (ui::CheckBox* box : {chk_Unlimited, chk_VBN06}) {
        auto& p = static_cast<ui::CheckBoxProperties&>(box->Properties());
        p.SetValues(Variant(1), Variant(0));
        p.SetImmediatePost(true);
        box->SetEditValue(Variant(0));
    }
    // The two boxes lock each other out. Ticking 不限额度 disables 临时担保 and the amount, and ticking
    // 临时担保 disables 不限额度 and the due date.
    chk_Unlimited->Properties().OnEditValueChanged = [this](ui::Component&) { UnlimitedChanged(); };
    chk_VBN06->Properties().OnEditValueChanged = [this](ui::Component&) { TemporaryChanged(); };

    ds_Assure.SetDataSet(&kbm_Assure);
    cg_Assure = &Create<ui::Grid>("cg_Assure");
    cg_Assure->SetParent(this);
    cg_Assure->SetBounds(8, kEntryTop + kEntryHeight + 8, kWidth - 16, kListHeight);
    tv_Assure = &cg_Assure->CreateView("tv_Assure");
    tv_Assure->SetDataSource(&ds_Assure);
    // The grid is read-only; every change goes through the entry panel and the commands.
    tv_Assure->OptionsData() = {
        .editing = false, .inserting = false, .deleting = false, .appending = false};
    tv_Assure->OptionsView().footer = true;
    tv_Assure->OptionsView().group_by_box = false;
    struct Column {
        const char* field;
        const char* caption;
    };
    static const Column kColumns[] = {{"VAE19", "类别"},     {"VBN04", "担保人"},
                                      {"VBN05", "担保额"},   {"VBN10", "登记时间"},
                                      {"VBN11", "到期时间"}, {"BCK03", "操作员"}};
    for (const Column& c : kColumns)
        tv_Assure->AddColumn(
            {.name = std::string("col_") + c.field, .field = c.field, .caption = c.caption});
    // Footer sums 担保额 and counts rows under 类别. An unlimited guarantee adds its full 999999999 to
    // the sum.
    tv_Assure->AddFooterSummary(&Get<ui::GridColumn>("col_VBN05"), ui::SummaryKind::Sum,
                                kMoneyFormat);
    tv_Assure->AddFooterSummary(&Get<ui::GridColumn>("col_VAE19"), ui::SummaryKind::Count,
                                "共:0条");
    // Double-click acts only while 修改 is enabled, so it does nothing while an edit is already
    // open.
    tv_Assure->OnDblClick = [this](ui::GridTableView&) {
        if (Act_Modify->Enabled()) Act_Modify->Execute();
    };
    cg_Assure->AddLevel({.name = "cglv_Assure", .caption = "担保信息", .view = tv_Assure});
    // Each move of the list's current row refreshes `selected_id_` and the 修改/删除 state, except
    // while LoadList is refilling the table.
    kbm_Assure.AfterScroll = [this](MemTable&) { ListRowChanged(); };
}

void Tfrm_QMPatient_VBN1::CreateCommands() {
    ActionList1 = &Create<ui::ActionList>("ActionList1");
    auto add = [this](const char* name, const char* caption, const char* shortcut,
                      std::function<void()> run) {
        return &ActionList1->Add({.name = name,
                                  .caption = caption,
                                  .shortcut = shortcut,
                                  .on_execute = [run](ui::Action&) { run(); }});
    };
    // 增加 and 保存 both run Save. A new row is always open after showing or saving, so saving it is
    // the add. 增加 has no toolbar button or image, so it is reachable only through Ctrl+N.
    Act_Add = add("Act_Add", "增加", "Ctrl+N", [this] { Save(); });
    Act_Modify = add("Act_Modify", "修改", "Ctrl+E", [this] { Modify(); });
    Act_Save = add("Act_Save", "保存", "", [this] { Save(); });
    Act_Delete = add("Act_Delete", "删除", "Ctrl+Delete", [this] { Delete(); });
    Act_Exit = add("Act_Exit", "退出", "Ctrl+Y", [this] { Close(); });

    // The host's icons of 修改, 保存, 删除 and 退出, in the order of the actions.
    ImageList1 = &Create<ui::ImageList>("ImageList1");
    if (TQmRes* res = QmRes()) res->FillImageList(*ImageList1, {1101, 1105, 1102, 1113}, 0);
    int image = 0;
    // Gives 修改 0, 保存 1, 删除 2 and 退出 3, the same order as the fill above.
    for (ui::Action* a : {Act_Modify, Act_Save, Act_Delete, Act_Exit}) a->SetImageIndex(image++);

    BarManager1 = &Create<ui::BarManager>("BarManager1");
    ui::BarManager& bars = *BarManager1;
    auto button = [&bars](const char* name, ui::Action* action) {
        return &bars.Add<ui::BarButton>({.name = name, .action = action});
    };
    bars.AddBar("Bar1", "工具条",
                {button("btn_Modify", Act_Modify), button("btn_Save", Act_Save),
                 button("btn_Delete", Act_Delete), button("btn_Exit", Act_Exit)});
}

// ---- Showing

void Tfrm_QMPatient_VBN1::FormShown() {
    TCForm::FormShown();
    // The order matters. The entry query must be open before NewEntry appends to it, and the list
    // is loaded last so the selection and buttons reflect its rows.
    OpenEntry(kGuaranteesScript, {Variant(PatientId), Variant(StayId)});
    NewEntry();
    LoadList();
}

void Tfrm_QMPatient_VBN1::OpenEntry(int32_t script_no, const std::vector<Variant>& args) {
    TCoreDM& dm = CoreDM();
    // Every open of the entry query goes through here. The caller picks the script: the stay's
    // list for a new row, or one guarantee by id for editing.
    dm.RunSQL(qry_Assure.get(), dm.FormatScript(script_no, args), false);
}

void Tfrm_QMPatient_VBN1::NewEntry() {
    // A fresh row has 临时担保 set to 0 and every other field empty, so the panel shows blanks.
    qry_Assure->Append();
    qry_Assure->SetFieldValue("VBN06", Variant(0));
    ShowEntry();
}

// The entry panel shows the entry row.
void Tfrm_QMPatient_VBN1::ShowEntry() {
    auto field = [this](const char* name) { return qry_Assure->FieldByName(name); };
    cte_VBN04->SetEditValue(field("VBN04"));
    cce_VBN05->SetEditValue(field("VBN05"));
    cde_VBN11->SetEditValue(field("VBN11"));
    // A null flag shows as unticked rather than as an undetermined box.
    chk_VBN06->SetEditValue(field("VBN06").IsNull() ? Variant(0) : field("VBN06"));
    // 不限额度 is not stored but derived from the amount. An amount of exactly 999999999 ticks it;
    // null or any other amount leaves it clear.
    const bool unlimited = !field("VBN05").IsNull() &&
                           field("VBN05").AsCurrency() == Currency::FromInt(kUnlimitedGuarantee);
    chk_Unlimited->SetEditValue(Variant(unlimited ? 1 : 0));
}

void Tfrm_QMPatient_VBN1::LoadList() {
    TCoreDM& dm = CoreDM();
    // `loading_` is cleared and events resumed on both paths, so a failed load still restores the
    // table's events before the exception reaches Save or RollBack.
    loading_ = true;
    dm.SuspendTableEvents(kbm_Assure);
    try {
        dm.OpenSQLToTable(kbm_Assure,
                          dm.FormatScript(kGuaranteesScript, {Variant(PatientId), Variant(StayId)}),
                          true, true);
    } catch (...) {
        loading_ = false;
        dm.ResumeTableEvents(kbm_Assure, kFireAfterScroll);
        throw;
    }
    loading_ = false;
    dm.ResumeTableEvents(kbm_Assure, kFireAfterScroll);
}

void Tfrm_QMPatient_VBN1::ListRowChanged() {
    if (loading_) return;
    // An empty list sets `selected_id_` to 0, which Modify and Delete treat as nothing selected.
    // 修改 also needs 增加 enabled, so it stays off while an edit is open.
    const bool any = HasRecords(kbm_Assure);
    selected_id_ = any ? CurrentInteger(kbm_Assure, "VBN01") : 0;
    Act_Modify->SetEnabled(any && Act_Add->Enabled());
    Act_Delete->SetEnabled(any);
}

bool Tfrm_QMPatient_VBN1::Checked(const ui::CheckBox* box) const {
    const Variant& v = box->EditValue();
    // A null value counts as unticked; only 1 counts as ticked.
    return !v.IsNull() && v.AsInteger() == 1;
}

void Tfrm_QMPatient_VBN1::UnlimitedChanged() {
    const bool unlimited = Checked(chk_Unlimited);
    chk_VBN06->SetEnabled(!unlimited);
    cce_VBN05->SetEnabled(!unlimited);
    // Ticking writes 999999999 into the amount and locks it. Unticking writes 0 and does not
    // restore the previous amount.
    cce_VBN05->SetEditValue(Variant(Currency::FromInt(unlimited ? kUnlimitedGuarantee : 0)));
}

void Tfrm_QMPatient_VBN1::TemporaryChanged() {
    const bool temporary = Checked(chk_VBN06);
    // Values typed before ticking stay in the disabled editors, and PostEntry still saves them.
    chk_Unlimited->SetEnabled(!temporary);
    cde_VBN11->SetEnabled(!temporary);
}

// ---- Commands

void Tfrm_QMPatient_VBN1::Save() {
    // Checks run in this order: each editor's own validation, then a guarantor name, then an
    // amount, then an amount that is not negative. The first failure focuses its editor and
    // nothing is written. An amount of 0 passes.
    if (!cce_VBN05->ValidateEdit(false) || !cde_VBN11->ValidateEdit(false)) return;
    if (Trim(cte_VBN04->Text()).empty()) {
        MsgBox("请填写担保人姓名！", ApplicationTitle(), ui::mb::IconInformation);
        FocusControl(cte_VBN04);
        return;
    }
    if (Trim(cce_VBN05->Text()).empty()) {
        MsgBox("请填写担保金额！", ApplicationTitle(), ui::mb::IconInformation);
        FocusControl(cce_VBN05);
        return;
    }
    if (cce_VBN05->EditValue().AsCurrency() < Currency()) {
        MsgBox("担保金额不能为负数！", ApplicationTitle(), ui::mb::IconInformation);
        FocusControl(cce_VBN05);
        return;
    }
    // These are captured before posting, because the post changes the query's state and a rollback
    // needs them to reopen the row as it was.
    const bool adding = qry_Assure->State() == QueryState::Insert;
    const Variant entry_id = adding ? Variant() : qry_Assure->FieldByName("VBN01");
    Connection& db = CoreDM().ADOConnection1();
    try {
        // The guarantee and the patient's summary of them are stored together or not at all.
        db.BeginTrans();
        // LoadList runs after the post and before UpdateSummary, so the summary is computed from a
        // list that already contains the saved guarantee.
        PostEntry();
        LoadList();
        UpdateSummary();
        db.CommitTrans();
    } catch (const std::exception&) {
        // After the rollback and reopen, the panel still holds what was typed, so the user can
        // retry straight away.
        RollBack();
        ReopenEntry(adding, entry_id);
        MsgBox(kSaveFailed, ApplicationTitle(), ui::mb::IconError);
        return;
    }
    // On success a blank row is opened, 不限额度 is reset, and 增加 is re-enabled after a 修改.
    NewEntry();
    chk_Unlimited->SetEditValue(Variant(0));
    Act_Add->SetEnabled(true);
    ListRowChanged();  // 修改 follows the list again now that adding is possible
}

void Tfrm_QMPatient_VBN1::RollBack() {
    Connection& db = CoreDM().ADOConnection1();
    try {
        // Rolls back only while a transaction is still open, then reloads the list so rows from
        // the failed attempt disappear. Any error here is swallowed.
        if (db.TranCount() > 0) db.RollbackTrans();
        LoadList();  // the list as stored
    } catch (const std::exception&) {
        // The save's own failure is what the desk is told about.
    }
}

void Tfrm_QMPatient_VBN1::ReopenEntry(bool adding, const Variant& entry_id) {
    const QueryState state = qry_Assure->State();
    // If the query is still in the state it had before the save, the post never happened and the
    // typed row is intact, so nothing is reopened. Otherwise the row is opened again as NewEntry
    // or Modify would open it, but without ShowEntry, so the panel keeps the typed values.
    if (adding ? state == QueryState::Insert : state == QueryState::Edit) return;  // never stored
    try {
        if (adding) {
            OpenEntry(kGuaranteesScript, {Variant(PatientId), Variant(StayId)});
            qry_Assure->Append();
            qry_Assure->SetFieldValue("VBN06", Variant(0));
        } else {
            OpenEntry(kGuaranteeScript, {entry_id});
            if (!qry_Assure->IsEmpty()) qry_Assure->Edit();
        }
    } catch (const std::exception&) {
        // Saving again reports the database's state.
    }
}

// Writes the entry row; the stamps of every posting go with it. A failure keeps the row as it
// was typed.
void Tfrm_QMPatient_VBN1::PostEntry() {
    Query& q = *qry_Assure;
    // A query still browsing, for example after ReopenEntry, is put into edit. A new VBN01 is
    // drawn only for an insert, so an edit keeps the row's id.
    if (q.State() == QueryState::Browse) q.Edit();
    if (q.State() == QueryState::Insert)
        q.SetFieldValue("VBN01",
                        Variant(CommonUtil().NewID(CoreDM().queCommand(), "VBN1", "VBN01")));
    q.SetFieldValue("VAA01", Variant(PatientId));
    q.SetFieldValue("VAA07", Variant(StayId));
    // VBN10 is the grid's 登记时间 and BCK03 its 操作员, so after a 修改 the list shows the operator and
    // time of that change.
    q.SetFieldValue("VBN04", Variant(std::string(Trim(cte_VBN04->Text()))));
    q.SetFieldValue("VBN05", cce_VBN05->EditValue());
    q.SetFieldValue("VBN06", Variant(Checked(chk_VBN06) ? 1 : 0));
    q.SetFieldValue("VBN11", cde_VBN11->EditValue());
    q.SetFieldValue("VBN07", Variant(CoreDM().NewTableID("VBN1", "VBN07")));
    q.SetFieldValue("BCK02", Variant(QMUserInfo::EmpNo()));
    q.SetFieldValue("BCK03", Variant(QMUserInfo::EmpName()));
    q.SetFieldValue("VBN10", Variant(CoreDM().WorkstationNow()));
    q.Post();
}

void Tfrm_QMPatient_VBN1::Modify() {
    // The guarantee is re-read by id instead of taken from the list. If it is no longer stored,
    // the panel falls back to a new entry.
    if (selected_id_ == 0) return;
    OpenEntry(kGuaranteeScript, {Variant(selected_id_)});
    if (qry_Assure->IsEmpty()) {
        NewEntry();
        return;
    }
    qry_Assure->Edit();
    ShowEntry();
    // Both stay off until Save re-enables 增加, and ListRowChanged keeps 修改 off in the meantime
    // because it requires 增加.
    Act_Add->SetEnabled(false);
    Act_Modify->SetEnabled(false);
}

void Tfrm_QMPatient_VBN1::Delete() {
    if (selected_id_ == 0) return;
    if (MsgBox("确实要删除此条记录吗？", ApplicationTitle(),
               ui::mb::YesNo | ui::mb::IconQuestion) != ui::mr::Yes)
        return;
    TCoreDM& dm = CoreDM();
    try {
        dm.ADOConnection1().BeginTrans();
        // The list's current row is the selected guarantee, because `selected_id_` follows it.
        // Removing it locally lets UpdateSummary compute without it, and on failure RollBack
        // reloads the list as stored.
        dm.RunSQL(nullptr, dm.FormatScript(kDeleteGuaranteeScript, {Variant(selected_id_)}), true);
        kbm_Assure.Delete();
        UpdateSummary();
        dm.ADOConnection1().CommitTrans();
    } catch (const std::exception&) {
        RollBack();
        MsgBox(kSaveFailed, ApplicationTitle(), ui::mb::IconError);
    }
}

// The patient's summary of the stay's guarantees: one guarantor by name, several as
// "多人担保"; the amounts summed, an unlimited one at its face value.
void Tfrm_QMPatient_VBN1::UpdateSummary() {
    // For example, rows of 1000, null and 500 give a sum of 1500 and the guarantor 多人担保. The
    // temporary flag comes from the first row only. With no rows the summary is an empty name, 0
    // and 0.
    const int count = kbm_Assure.RecordCount();
    Currency sum;
    std::string guarantor;
    int32_t temporary = 0;
    if (count > 0) {
        // Each step fires AfterScroll and so ListRowChanged. The closing First leaves the list,
        // and `selected_id_`, on the first guarantee.
        for (kbm_Assure.First(); !kbm_Assure.Eof(); kbm_Assure.Next()) {
            const Variant& amount = kbm_Assure.FieldByName("VBN05").Value();
            if (!amount.IsNull()) sum += amount.AsCurrency();
        }
        kbm_Assure.First();
        guarantor = count < 2 ? CurrentText(kbm_Assure, "VBN04") : kSeveralGuarantors;
        temporary = CurrentInteger(kbm_Assure, "VBN06");
    }
    TCoreDM& dm = CoreDM();
    dm.RunSQL(
        nullptr,
        dm.FormatScript(kSummaryScript, {Variant(QuotedStr(guarantor)), Variant(sum.ToDouble()),
                                         Variant(temporary), Variant(PatientId)}),
        true);
}

}  // namespace qm
