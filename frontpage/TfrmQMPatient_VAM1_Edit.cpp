/*
 * Creates the front-page window, loads one stay's record and its child tables, and keeps the
 * record's rules while the user edits. LoadDesign builds the commands, pages and lookups and hooks
 * the tables' events. SetCommandParam sets StayId. FormShown then applies rights, loads the data,
 * applies the user parameter and unlocks rows as the rights allow. Every load and hook reads
 * StayId, so the command parameter must be set before the window is shown. The destructor clears
 * the table hooks, so no later event runs a lambda that captured the window.
 */
#include "frontpage/TfrmQMPatient_VAM1_Edit.h"

#include <cmath>

#include "data/TCoreDM.h"
#include "data/TQMPrivileges.h"
#include "frame/QMUserInfo.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

namespace qm {
namespace {

constexpr int32_t kFrontPageCommand = 307;

// The front page's own parameters: product 500, program 501; number 1 "1" fills an empty
// record number with the inpatient number.
constexpr int32_t kParameterProduct = 500;
constexpr int32_t kParameterProgram = 501;
constexpr int32_t kRecordNumberFromInpatientNumber = 1;

constexpr int32_t kAllergyScript = 1366;
constexpr int32_t kChangeDeptScript = 1364;
constexpr int32_t kRecordScript = 1360;
constexpr int32_t kOtherDiagnosisScript = 1361;
constexpr int32_t kOperationScript = 4195;
constexpr int32_t kFeeScript = 8008;
constexpr int32_t kFeeFromChargesScript = 8010;
constexpr int32_t kTransferScript = 8025;
constexpr int32_t kInpatientKind = 3;  // ACF01 of the other diagnoses of a stay

// The discharge condition that keeps the death fields.
constexpr const char* kDied = "4";

}  // namespace

TfrmQMPatient_VAM1_Edit::TfrmQMPatient_VAM1_Edit(ui::Component* owner) : TDForm(owner) {}

TfrmQMPatient_VAM1_Edit::~TfrmQMPatient_VAM1_Edit() {
    for (MemTable* t : {&kbm_MedicalCase, &kbm_WDiagnos, &kbm_CDiagnos, &kbm_ChangeDept,
                        &kbm_Oper, &kbm_RAC1, &kbm_RAD1, &kbm_RAE1, &kbm_RAG1, &kbm_RAF1,
                        &kbm_RAH1, &kbm_Sensitive, &kbm_RAI1, &kbm_RAA}) {
        t->BeforePost = nullptr;
        t->BeforeCancel = nullptr;
        t->OnNewRecord = nullptr;
    }
}

// ---- Creation

void TfrmQMPatient_VAM1_Edit::LoadDesign() {
    SetCaption("首页编辑");
    SetClientSize(900, 640);
    CreateCommands();
    CreatePages();
    LoadLookups();
    SetProgramNo(kFrontPageCommand);

    // The record's pending edit stays until a save posts it.
    kbm_MedicalCase.BeforeCancel = [](MemTable&) { throw Abort(); };
    // Child rows belong to the stay.
    for (MemTable* t : {&kbm_ChangeDept, &kbm_Oper, &kbm_RAC1, &kbm_RAD1, &kbm_RAF1, &kbm_RAG1,
                        &kbm_RAH1, &kbm_RAI1, &kbm_Sensitive, &kbm_RAE1, &kbm_RAA})
        t->BeforePost = [this](MemTable& table) {
            // FindField skips tables without a VAA07 column. Every other table gets the StayId
            // current at post time, not the one from load.
            if (table.FindField("VAA07")) table.FieldByName("VAA07").SetValue(Variant(StayId));
        };
    kbm_RAA.OnNewRecord = [](MemTable& table) {
        // A new transfer row takes its RAA06 from the data module's ServerNow, not from a local
        // clock.
        table.FieldByName("RAA06").SetValue(Variant(CoreDM().ServerNow()));
    };
    // NewOtherDiagnosis fills the defaults of a new row; the flag is false for the western table
    // and true for the traditional one.
    kbm_WDiagnos.OnNewRecord = [this](MemTable& t) { NewOtherDiagnosis(t, false); };
    kbm_CDiagnos.OnNewRecord = [this](MemTable& t) { NewOtherDiagnosis(t, true); };
    // Both diagnosis tables pass through CheckOtherDiagnosis, which stops a post without a name.
    kbm_WDiagnos.BeforePost = [this](MemTable& t) { CheckOtherDiagnosis(t); };
    kbm_CDiagnos.BeforePost = [this](MemTable& t) { CheckOtherDiagnosis(t); };
}

void TfrmQMPatient_VAM1_Edit::SetCommandParam(const std::string& text) {
    const std::string id(Trim(text));
    // Example: " 42 " trims to "42" and gives stay 42. "4x" or empty text gives stay 0, and
    // LoadData then raises unless stay 0 has a record.
    StayId = IsInteger(id) ? IntegerOfText(id) : 0;
    ModeText = "Modify";
    Act_Archive->SetVisible(false);
    Act_Save->SetEnabled(true);
}

// ---- First showing

void TfrmQMPatient_VAM1_Edit::FormShown() {
    TDForm::FormShown();
    ApplyRights();
    pc_Main->SetActivePage(ts_Base);
    LoadData();
    ApplyParameters();
    // The transfers page shows only when a record was loaded and its VAM04 is "1"; this must
    // follow LoadData because Text reads the loaded record.
    ts_ChangeDept->SetTabVisible(kbm_MedicalCase.Active() && !kbm_MedicalCase.IsEmpty() &&
                                 Text("VAM04") == "1");
    // Each showing starts in dictionary mode, whatever was chosen before.
    SetDiagnosisMode(kDiagnoseByDictionary);
    // ApplyRights has already run, so the visibility of these actions reflects the user's rights;
    // here it only decides which rows become editable.
    if (Act_UpdateBase->Visible()) {
        for (ui::VerticalGridRow* row :
             {col_VAA04, col_VAE19, col_VAA05, col_VAE11, col_InDept, col_OutDept, col_VAE27}) {
            row->Properties().SetReadOnly(false);
            row->Options().editing = true;
        }
    }
    if (Act_UpdateVAE26->Visible()) {
        col_VAE26->Properties().SetReadOnly(false);
        col_VAE26->Options().editing = true;
    }
    // Runs after loading, so the follow-up rows open or lock according to the loaded VAE35.
    FollowUpChanged();
}

void TfrmQMPatient_VAM1_Edit::ApplyRights() {
    // Both actions start hidden, so a user without program 1 sees neither.
    Act_UpdateBase->SetVisible(false);
    Act_UpdateVAE26->SetVisible(false);
    TQMPrivileges& rights = Privileges();
    if (!rights.HasProgram(1)) return;
    Act_UpdateBase->SetVisible(rights.HasRight("Act_UpdateBase", false));
    Act_UpdateVAE26->SetVisible(rights.HasRight("Act_UpdateVAE26", false));
}

void TfrmQMPatient_VAM1_Edit::LoadData() {
    TCoreDM& dm = CoreDM();
    const Variant stay(StayId);
    // The third argument of OpenSQLToTable is the negation of writable, and the fourth is true for
    // every table loaded here.
    auto load = [&dm](MemTable& table, int32_t script, std::vector<Variant> args,
                      bool writable) {
        dm.OpenSQLToTable(table, dm.FormatScript(script, args), !writable, true);
    };
    load(kbm_Sensitive, kAllergyScript, {stay}, false);
    load(kbm_ChangeDept, kChangeDeptScript, {stay}, false);
    load(kbm_MedicalCase, kRecordScript, {stay}, false);
    // VAE27 alone is unlocked on the record, so the day count computed below can be written.
    if (Field* days = kbm_MedicalCase.FindField("VAE27")) days->SetReadOnly(false);
    // Both diagnosis tables use one script; the second argument is 0 for the western table and 1
    // for the traditional one.
    load(kbm_WDiagnos, kOtherDiagnosisScript, {Variant(kInpatientKind), Variant(0), stay}, true);
    load(kbm_CDiagnos, kOtherDiagnosisScript, {Variant(kInpatientKind), Variant(1), stay}, true);
    load(kbm_Oper, kOperationScript, {stay}, false);
    load(kbm_RAC1, 7999, {stay}, false);
    load(kbm_RAD1, 8001, {stay}, false);
    load(kbm_RAE1, 8002, {stay}, false);
    load(kbm_RAG1, 8003, {stay}, false);
    load(kbm_RAF1, 8004, {stay}, false);
    load(kbm_RAH1, 8005, {stay}, false);
    load(kbm_RAI1, kFeeScript, {stay}, false);
    load(kbm_RAA, kTransferScript, {stay}, true);
    // The check comes after every load, so an unknown stay leaves all tables opened but empty; the
    // message names the stay.
    if (kbm_MedicalCase.IsEmpty()) throw Error("住院记录[" + std::to_string(StayId) + "]不存在");
    PatientId = kbm_MedicalCase.FieldByName("VAA01").AsInteger();

    // Cleared first, so a second load keeps no tables from an earlier one. kbm_MedicalCase is not
    // part of this list.
    loaded_with_rows_.clear();
    for (MemTable* t : {&kbm_WDiagnos, &kbm_CDiagnos, &kbm_ChangeDept, &kbm_Oper, &kbm_RAC1,
                        &kbm_RAD1, &kbm_RAE1, &kbm_RAG1, &kbm_RAF1, &kbm_RAH1, &kbm_Sensitive,
                        &kbm_RAI1, &kbm_RAA})
        if (!t->IsEmpty()) loaded_with_rows_.push_back(t);

    // Days in hospital: whole days between admission and discharge when nobody wrote them.
    const Field& discharged = kbm_MedicalCase.FieldByName("VAE26");
    const Field& admitted = kbm_MedicalCase.FieldByName("VAE11");
    if (!discharged.IsNull() && kbm_MedicalCase.FieldByName("VAE27").IsNull() &&
        !admitted.IsNull()) {
        // Example: admitted at 45000.25 and discharged at 45003.75 gives 3.5, which is truncated
        // to 3 days. fabs keeps a reversed pair positive.
        const double days =
            std::fabs(discharged.AsDateTime().Value() - admitted.AsDateTime().Value());
        EditRecord();
        kbm_MedicalCase.FieldByName("VAE27").SetValue(Variant(static_cast<int32_t>(days)));
    }
    // A new tumour is no unless the card says otherwise.
    if (!kbm_RAG1.IsEmpty() && kbm_RAG1.FieldByName("RAG03").IsNull()) {
        // Edited and posted at once, so the default is part of the loaded card.
        kbm_RAG1.Edit();
        kbm_RAG1.FieldByName("RAG03").SetAsString("0");
        kbm_RAG1.Post();
    }
}

void TfrmQMPatient_VAM1_Edit::ApplyParameters() {
    MemTable parameters("kbm_Parameters");
    CoreDM().LoadUserParametersEx(parameters, kParameterProduct, kParameterProgram, 1, 0);
    // Returns quietly when the parameter table did not open or has no parameter 1; VAA66 is then
    // left alone.
    if (!parameters.Active() ||
        !parameters.Locate("ParamNo", Variant(kRecordNumberFromInpatientNumber)))
        return;
    if (Trim(parameters.FieldByName("Value").AsString()) != "1") return;
    // A record number that is already present is kept; only an empty one is filled from VAA04.
    if (!Trim(Text("VAA66")).empty()) return;
    EditRecord();
    kbm_MedicalCase.FieldByName("VAA66").SetAsString(Text("VAA04"));
    kbm_MedicalCase.Post();
}

// ---- The record

void TfrmQMPatient_VAM1_Edit::EditRecord() {
    // Switches only from browse. An insert or edit already in progress is kept, so callers may
    // call this before every field change.
    if (kbm_MedicalCase.State() == DataSetState::Browse) kbm_MedicalCase.Edit();
}

std::string TfrmQMPatient_VAM1_Edit::Text(const std::string& field) const {
    // A missing field and a null field both give empty text, so callers can compare the result
    // without further checks.
    const Field* f = const_cast<MemTable&>(kbm_MedicalCase).FindField(field);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

// What leaving a row of a vertical grid settles.
void TfrmQMPatient_VAM1_Edit::RowLeft(ui::VerticalGridRow* from) {
    // There is nothing to settle without a row or without a record.
    if (!from || kbm_MedicalCase.IsEmpty()) return;
    // Any discharge condition other than kDied, empty included, clears the death fields.
    if (from == col_ABX01C && Text("ABX01C") != kDied) {
        EditRecord();
        kbm_MedicalCase.FieldByName("VAE38").SetValue(Variant(0));
        kbm_MedicalCase.FieldByName("VAM38").SetValue(Variant());
        kbm_MedicalCase.FieldByName("VAM39").SetValue(Variant());
    } else if (from == col_VAE35 && Text("VAE35") != "1") {
        EditRecord();
        kbm_MedicalCase.FieldByName("VAE36").SetValue(Variant());
        kbm_MedicalCase.FieldByName("VAE37").SetValue(Variant());
    } else if (from == col_VAE34 || from == col_VAE33) {
        const std::string rescues = Text("VAE33"), successes = Text("VAE34");
        // Non-integer text counts as 0. Example: 3 rescues with 5 successes raises; empty rescues
        // with 1 success also raises, since 1 > 0.
        const int64_t r = IsInteger(rescues) ? IntegerOfText(rescues) : 0;
        const int64_t s = IsInteger(successes) ? IntegerOfText(successes) : 0;
        if (s > r) throw Error("成功次数不能大于抢救次数！");
    }
}

// 随诊 checked opens its period and unit.
void TfrmQMPatient_VAM1_Edit::FollowUpChanged() {
    // Uses the same "1" test that RowLeft uses when it clears these fields.
    const bool on = Text("VAE35") == "1";
    for (ui::VerticalGridRow* row : {col_VAE36, col_VAE37}) {
        row->Properties().SetReadOnly(!on);
        row->Options().editing = on;
    }
}

void TfrmQMPatient_VAM1_Edit::RefreshFees() {
    TCoreDM& dm = CoreDM();
    // Reloads kbm_RAI1 from a different script than LoadData uses, with the same flags as a
    // read-only load.
    dm.OpenSQLToTable(kbm_RAI1, dm.FormatScript(kFeeFromChargesScript, {Variant(StayId)}), true,
                      true);
}

// ---- Pages

void TfrmQMPatient_VAM1_Edit::NextPage() {
    const auto& pages = pc_Main->Pages();
    const int n = static_cast<int>(pages.size());
    int i = pc_Main->ActivePageIndex();
    // At most n steps, so the active page stays when no page is both visible and enabled, and also
    // when there are no pages. Example: 4 pages, active page 3, page 0 hidden: i goes to 0
    // (skipped), then to 1.
    for (int step = 0; step < n; ++step) {
        i = (i + 1) % n;
        if (pages[static_cast<size_t>(i)]->TabVisible() &&
            pages[static_cast<size_t>(i)]->Enabled()) {
            pc_Main->SetActivePageIndex(i);
            return;
        }
    }
}

void TfrmQMPatient_VAM1_Edit::PriorPage() {
    const auto& pages = pc_Main->Pages();
    const int n = static_cast<int>(pages.size());
    int i = pc_Main->ActivePageIndex();
    for (int step = 0; step < n; ++step) {
        // Adding n before subtracting keeps i non-negative: from page 0 with 9 pages it gives 8,
        // not -1.
        i = (i + n - 1) % n;
        if (pages[static_cast<size_t>(i)]->TabVisible() &&
            pages[static_cast<size_t>(i)]->Enabled()) {
            pc_Main->SetActivePageIndex(i);
            return;
        }
    }
}

int TfrmQMPatient_VAM1_Edit::DiagnosisMode() const {
    const int i = cbx_DiagMode->ItemIndex();
    // No selection (-1) reads as dictionary mode.
    return i < 0 ? kDiagnoseByDictionary : i;
}

void TfrmQMPatient_VAM1_Edit::SetDiagnosisMode(int mode) { cbx_DiagMode->SetItemIndex(mode); }

}  // namespace qm
