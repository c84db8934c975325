// Saving the front page: the document of the record and its child tables, and the batch that
// hands it to the store procedure.

#include <memory>

#include "data/TCoreDM.h"
#include "data/dataset_xml.h"
#include "data/msg_box.h"
#include "frame/QMUserInfo.h"
#include "frame/TQmApplication.h"
#include "frontpage/TfrmQMPatient_VAM1_Edit.h"
#include "platform/db/query.h"
#include "platform/text/error.h"
#include "platform/text/sql_text.h"
#include "platform/text/strings.h"
#include "ui/MsgBox.h"

namespace qm {
namespace {

// The batch answers the stored stay and patient: the two variables are passed as outputs, so
// that its last line returns them.
constexpr const char* kStoreLines[] = {
    "Declare @VAE01 int,@VAA01 int ",
    "Exec QMPatient_MedCase_INSERT :Xml,@VAA01 out,@VAE01 out,:EmpId,:EmpCode,:EmpName,:UpVAE26 ",
    "Select @VAE01 as DiagId,@VAA01 as PatId"};

// Script number passed to FormatScript in CloseAsking with the stay id and the quoted record
// number; any row it returns means the number is taken.
constexpr int32_t kRecordNumberUsedScript = 8015;
// File name of the copy of the document that Save writes into the application's work folder before
// sending it.
constexpr const char* kDocumentFile = "QmMR.XML";

// Whether the row holds anything beyond the stay it belongs to: a card nobody filled is none.
bool RowHoldsData(MemTable& table) {
    // Every field except VAA07 (matched ignoring case) is checked; a null value or one that trims
    // to nothing counts as unfilled, so a row whose only value is in VAA07 returns false, while a
    // field holding "0" counts as data.
    for (int i = 0; i < table.FieldCount(); ++i) {
        const Field& f = table.GetField(i);
        if (SameText(f.Name(), "VAA07")) continue;
        if (!f.IsNull() && !Trim(f.AsString()).empty()) return true;
    }
    return false;
}

}  // namespace

// Save and CloseAsking call this first: it pushes values still in a grid editor into their tables,
// then posts each active table not in Browse state, so BuildDocument reads what the user sees.
void TfrmQMPatient_VAM1_Edit::CommitPendingEdits() {
    for (ui::VerticalGrid* g : {cvg_Base, cvg_WDiag, cvg_CDiag, cvg_InHos, cvg_RAC1, cvg_RAG1})
        if (g->Modified()) g->PostEditValue(true);
    for (MemTable* t : {&kbm_WDiagnos, &kbm_CDiagnos, &kbm_ChangeDept, &kbm_Oper, &kbm_RAC1,
                        &kbm_RAD1, &kbm_RAE1, &kbm_RAG1, &kbm_RAF1, &kbm_RAH1, &kbm_Sensitive,
                        &kbm_RAI1, &kbm_RAA})
        if (t->Active() && t->State() != DataSetState::Browse) t->Post();
}

// Writes each active table under /Root/<name> in a new XML document, one Item per kept row, and
// returns the text; the order of nodes fixes the element order.
std::string TfrmQMPatient_VAM1_Edit::BuildDocument(bool with_transfers) {
    struct Node {
        MemTable* table;
        const char* name;
    };
    const Node nodes[] = {{&kbm_MedicalCase, "VAM1"}, {&kbm_WDiagnos, "WVAO1"},
                          {&kbm_CDiagnos, "CVAO1"},   {&kbm_ChangeDept, "VBP1"},
                          {&kbm_Oper, "RAB1"},        {&kbm_RAC1, "RAC1"},
                          {&kbm_RAD1, "RAD1"},        {&kbm_RAE1, "RAE1"},
                          {&kbm_RAG1, "RAG1"},        {&kbm_RAF1, "RAF1"},
                          {&kbm_RAH1, "RAH1"},        {&kbm_Sensitive, "VAN1"},
                          {&kbm_RAI1, "RAI1"},        {&kbm_RAA, "RAA1"}};
    TQmApplication& app = QmApplication();
    ComPtr<IQMXMLDocument> document = app.NewXMLDocument();
    IQMXMLDocument& doc = *document;
    for (const Node& node : nodes) {
        MemTable& table = *node.table;
        // kbm_RAA is written only when with_transfers is set: Save passes true, CloseAsking passes
        // false.
        if (&table == &kbm_RAA && !with_transfers) continue;
        if (!table.Active()) continue;
        // Rows that hold nothing (an empty card) are left out.
        std::vector<int> kept;
        // Records are visited by 1-based RecNo, which moves the current record; kbm_MedicalCase
        // keeps every row whatever it holds, other tables keep only rows RowHoldsData accepts.
        for (int i = 0; i < table.RecordCount(); ++i) {
            table.SetRecNo(i + 1);
            if (&table == &kbm_MedicalCase || RowHoldsData(table)) kept.push_back(i + 1);
        }
        const std::string path = std::string("/Root/") + node.name;
        if (kept.empty()) {
            // A table loaded with rows and emptied since: an empty element clears its rows.
            bool had_rows = false;
            // A table is in loaded_with_rows_ only by pointer; one that never had rows writes no
            // element at all, so its rows in the store are left alone.
            for (MemTable* t : loaded_with_rows_) had_rows = had_rows || t == &table;
            if (had_rows) {
                ComPtr<IQMXMLNode> element;
                CheckHostCall(doc.SelectOrCreateNode(path, element), &doc);
            }
            continue;
        }
        for (int rec : kept) {
            table.SetRecNo(rec);
            DataSetToXML(table, doc, path, false, false, 1, true, "Item");
        }
    }
    std::string xml;
    CheckHostCall(doc.GetXML(xml), &doc);
    return xml;
}

// Runs kStoreLines as one batch joined with CRLF, binding the document and the current user's id,
// code and name.
void TfrmQMPatient_VAM1_Edit::SendDocument(const std::string& xml) {
    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(true);
    std::string text;
    for (const char* line : kStoreLines) text += std::string(line) + "\r\n";
    query->SetSQL(text);
    query->ParamByName("Xml").SetValue(Variant(xml));
    query->ParamByName("Xml").SetDataType(ParamType::WideMemo);
    query->ParamByName("EmpId").SetValue(Variant(QMUserInfo::Empid()));
    query->ParamByName("EmpCode").SetValue(Variant(QMUserInfo::EmpNo()));
    query->ParamByName("EmpName").SetValue(Variant(QMUserInfo::UserName()));
    query->ParamByName("EmpName").SetSize(20);
    // UpVAE26 is 1 only while the Act_UpdateVAE26 action is visible, otherwise 0.
    query->ParamByName("UpVAE26").SetValue(Variant(Act_UpdateVAE26->Visible() ? 1 : 0));
    dm.ExecuteQuery(*query, true, 0, "", true, true);
    // Ids are read back only in Append mode, so later saves address the new stay; a missing or
    // null column leaves PatientId or StayId unchanged.
    if (ModeText == "Append" && !query->IsEmpty()) {
        const Variant* patient = query->FindField("PatId");
        const Variant* stay = query->FindField("DiagId");
        if (patient && !patient->IsNull()) PatientId = patient->AsInteger();
        if (stay && !stay->IsNull()) StayId = stay->AsInteger();
    }
}

// Order matters: edits are committed, VAE84 gets the archive flag and VAE85 the server time, and
// only after Post is the document built, so both stamps are in it.
void TfrmQMPatient_VAM1_Edit::Save(bool archive) {
    CommitPendingEdits();
    // Archiving needs a non-blank VAA66; the Error leaves before the record is edited or anything
    // is sent.
    if (archive && Trim(Text("VAA66")).empty()) throw Error("病案号不能为空!");
    EditRecord();
    kbm_MedicalCase.FieldByName("VAE84").SetValue(Variant(archive ? 1 : 0));
    kbm_MedicalCase.FieldByName("VAE85").SetValue(Variant(CoreDM().ServerNow()));
    kbm_MedicalCase.Post();
    const std::string xml = BuildDocument(true);
    try {
        TQmApplication& app = QmApplication();
        ComPtr<IQMXMLDocument> file = app.NewXMLDocument();
        // The text is parsed into a second document and saved to the work folder before
        // SendDocument, so the local copy exists even when the store call fails.
        CheckHostCall(file->LoadXML(xml), file.Get());
        CheckHostCall(file->SaveToFile(app.GetPathInfo().WorkFolder + "/" + kDocumentFile),
                      file.Get());
        SendDocument(xml);
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        MsgBox(e.what(), "提示", ui::mb::IconError);
        return;
    }
    MsgBox("操作成功！", ApplicationTitle(), ui::mb::IconInformation);
    SetModalResult(ui::mr::Ok);
}

// Asks first; any answer but Ok closes with Cancel and saves nothing. Otherwise it checks the
// record number, clears VAE84 and sends the document without kbm_RAA.
void TfrmQMPatient_VAM1_Edit::CloseAsking() {
    if (MsgBox("是否保存修改?", "提示", ui::mb::OkCancel | ui::mb::IconWarning) != ui::mr::Ok) {
        SetModalResult(ui::mr::Cancel);
        return;
    }
    CommitPendingEdits();
    const std::string number(Trim(Text("VAA66")));
    // A blank VAA66 skips the check that the number is already used.
    if (!number.empty()) {
        TCoreDM& dm = CoreDM();
        if (dm.SQLHasRows(dm.FormatScript(kRecordNumberUsedScript,
                                          {Variant(StayId), Variant(QuotedStr(number))})))
            throw Error("该病案号已经被使用");
    }
    EditRecord();
    kbm_MedicalCase.FieldByName("VAE84").SetValue(Variant(0));
    kbm_MedicalCase.Post();
    try {
        SendDocument(BuildDocument(false));
        MsgBox("保存成功!", ApplicationTitle(), ui::mb::IconInformation);
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        // Unlike Save, a failed send is shown and the window still closes with Ok.
        MsgBox(e.what(), "提示", ui::mb::IconError);
    }
    SetModalResult(ui::mr::Ok);
}

}  // namespace qm
