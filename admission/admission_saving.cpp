// Saving an admission: the checks in their order, the pre-admission check, the one procedure
// that stores the stay (and a new patient), the identity-card details, the front sheet, the
// deposit prompt, continuous entry and the close query.

#include <filesystem>
#include <memory>

#include "admission/Tfrm_QMPatient_VAE1New.h"
#include "admission/admission_links.h"
#include "admission/admission_scripts.h"
#include "data/ReportQuery.h"
#include "data/TCoreDM.h"
#include "data/TPrintPackage.h"
#include "data/dataset_xml.h"
#include "frame/QMUserInfo.h"
#include "frame/TQmApplication.h"
#include "platform/db/param_type.h"
#include "platform/db/query.h"
#include "platform/text/error.h"
#include "platform/text/sql_text.h"
#include "platform/text/strings.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/ini_file.h"
#include "platform/toolkit/status_bar.h"
#include "ui/MsgBox.h"

namespace qm {
namespace {

// Report opened with the patient and stay ids; the DoStyle and ShowInfo fields of its first row
// decide whether the save goes on.
constexpr const char* kPreAdmissionReport = "QM.S.BeforeInhosCheck";
constexpr const char* kFrontSheetReportData = "HIS.S.0000099";
constexpr int kStoreLogLevel = 12;

// The statement that stores the admission, line by line as the procedure's callers write it.
constexpr const char* kStoreLines[] = {
    "Declare @PriKey int, @VBL01 int, @VAA01 int, @VAA04 varchar(20), @VBO01 int",
    "Exec QMPatient_VAE1_Update :Xml, @PriKey out, @VBL01 out, :DiagId, :EmpId, :EmpDept, :FAA01,",
    ":EmpCode, :EmpName, :WorkStation, :WardNoLen, :WarNoPre , ",
    " @VAA01 out, @VAA04 out, @VBO01 out ",
    "select @PriKey PriKey, @VBL01 VBL01, @VAA01 VAA01, @VAA04 VAA04, @VBO01 VBO01"};

// Filled in StoreIDCard with the patient id, the photo bytes or null, and three fields of the
// record.
constexpr const char* kIDCardStatement =
    "Exec QMPatient_VAB1_Update :VAA01 , :VAB02 , :VAB03 , :VAB04, :VAB05";
// Run for each new admission with the new stay's id and a Status of 0.
constexpr const char* kRegisteredNoticeStatement =
    "Exec QMInterface_HpRegistration_After :VAE01 , :Status ";

// Settings of the window on this workstation.
constexpr const char* kLocalSettingsFile = "ContinueSel.ini";

// The save button comes back whatever way the save ends.
class SaveButtonGuard {
public:
    // Disabling the action and raising the flag makes a second Save call return at once; the
    // destructor undoes both, including when an exception leaves Save.
    SaveButtonGuard(ui::Action& action, bool& saving) : action_(action), saving_(saving) {
        action_.SetEnabled(false);
        saving_ = true;
    }
    ~SaveButtonGuard() {
        action_.SetEnabled(true);
        saving_ = false;
    }
    // Copying is deleted so that only one guard restores the button and the flag.
    SaveButtonGuard(const SaveButtonGuard&) = delete;
    SaveButtonGuard& operator=(const SaveButtonGuard&) = delete;

private:
    ui::Action& action_;
    bool& saving_;
};

// Reads a column of the store's result row as a 32-bit integer; a missing field, a null, or text
// that does not parse gives 0. Example: " 1234 " is trimmed and gives 1234, "abc" gives 0.
int32_t ResultInteger(const Query& query, std::string_view name) {
    const Variant* v = query.FindField(name);
    if (!v || v->IsNull()) return 0;
    int64_t n = 0;
    return TryParseInteger(Trim(v->AsText()), n) ? static_cast<int32_t>(n) : 0;
}

}  // namespace

// Runs the save in a fixed order: grid checks, the pre-admission report, the insurance checks,
// posting the record, the store procedure and identity card, then the centre registration or a
// success message, the front sheet, and finally closing or starting a new record. An Abort
// exception is rethrown unhandled; any other exception becomes an error box and ends the save at
// that step.
void Tfrm_QMPatient_VAE1New::Save() {
    if (saving_) return;
    SaveButtonGuard guard(*Action_Save, saving_);
    FlashFrame().SetActive(false);
    try {
        Validate();
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        MsgBox(e.what(), "提示", ui::mb::IconError);
        return;
    }
    if (!PreAdmissionCheck()) return;
    if (insurance_enabled_) {
        try {
            ValidateInsurance();
        } catch (const Abort&) {
            throw;
        } catch (const std::exception& e) {
            MsgBox(e.what(), "提示", ui::mb::IconError);
            return;
        }
    }
    const DataSetState state = kbm_Inhos.State();
    // Posting moves pending grid values into the record before Store reads and serializes it.
    if (state == DataSetState::Edit || state == DataSetState::Insert) kbm_Inhos.Post();
    try {
        if (ModeText == "Append") ApplyPatientClassLimits();
        Store();
        // The identity card is written only when a photo is held, and after Store so that
        // PatientId is set for a new patient.
        if (photo_) StoreIDCard();
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        MsgBox(std::string("保存失败.") + e.what(), "提示", ui::mb::IconError);
        return;
    }
    // With insurance on and IAK05 filled, the centre registration replaces the success message; a
    // false result returns before the front sheet and reset, leaving the stored stay in the
    // window.
    if (insurance_enabled_ && !Trim(Text("IAK05")).empty()) {
        if (!RegisterAtCentreOrFollowUp()) return;
    } else {
        MsgBox("保存成功 , 病人住院号为[" + InpatientNo + "].", "提示", ui::mb::IconInformation);
    }
    if (ModeText == "Append") PrintFrontSheet();

    ReleasePhoto();
    follow_up_text_.clear();
    // Continuous entry needs the Continue button both down and visible; otherwise the Ok result
    // closes the window, and ConfirmDiscard does not ask because of it. In the continue branch
    // AfterRegistration runs before ResetToNewRecord, which zeroes the ids it uses.
    if (!btn_Continue->Down() || !btn_Continue->Visible()) {
        SetModalResult(ui::mr::Ok);
        AfterRegistration();
    } else {
        AfterRegistration();
        ResetToNewRecord();
        FocusControl(cvg_InHos);
        cvg_InHos->FocusRow(col_VAA05);
    }
}

// ---- Checks

void Tfrm_QMPatient_VAE1New::Validate() {
    // Focusing the category ends the open cell edit; an entry the row refuses stops the save.
    if (!cvg_InHos->FocusRow(cat_Base)) throw Abort();
    EditRecord();

    // Focuses the grid and the offending row, then throws an Error that Save shows in a message
    // box.
    auto fail = [this](ui::VerticalGridRow* row, const std::string& message) {
        FocusControl(cvg_InHos);
        if (row) cvg_InHos->FocusRow(row);
        throw Error(message);
    };
    // Skips categories, the age row, hidden rows, rows under a hidden parent, and the search row
    // for outpatient observation; the first required row left empty is flashed and stops the
    // check.
    for (ui::VerticalGridRow* row : cvg_InHos->Rows()) {
        if (row->IsCategory() || row == col_Age || !row->Visible()) continue;
        if (row->Parent() && !row->Parent()->Visible()) continue;
        if (VisitKind == kVisitOutpatientObservation && row == col_search) continue;
        // The display text is trimmed, so a cell holding only spaces counts as empty.
        if (!IsRequired(*row) || !Trim(cvg_InHos->CellDisplayText(*row)).empty()) continue;
        FlashFrame().FlashCell(*cvg_InHos, *row);
        fail(row, "必输项目不能为空.");
    }

    TCoreDM& dm = CoreDM();
    const std::string number(Trim(Text("VAA04")));
    // An empty number is assigned by the store and cannot be in use.
    if (!number.empty() &&
        dm.SQLHasRows(dm.FormatScript(admission_scripts::kNumberInUse,
                                      {Variant(QuotedStr(number)), Variant(PatientId)})))
        fail(col_search->Visible() ? col_search : col_VAA04,
             "住院号[" + number + "]已经使用，请重新生成！");

    // A booked admission fails when VAE11 is earlier than the server's current time; a null date
    // passes.
    if (Status == kStatusBooked) {
        const Field& admitted = F("VAE11");
        if (!admitted.IsNull() && dm.ServerNow() > admitted.AsDateTime())
            fail(col_VAE11, "预约登记，预约日期不能小于当前日期！");
    }
    if (certificate_required_ && Trim(Text("BCE03A")).empty())
        fail(col_BCE03A, "门诊医生不能为空！");
}

// Returns true to go on with the save. A report that fails to open, is inactive or empty, has
// DoStyle of 0 or less, or has empty text lets the save go on; style 1 informs and goes on, 2
// informs and stops, 3 asks, and any other style goes on.
bool Tfrm_QMPatient_VAE1New::PreAdmissionCheck() {
    MemTable check("kbm_BeforeInhos");
    // The stay being edited is no other stay of the patient: without it the check would refuse
    // every edit of a patient in hospital.
    // A stay stored by an earlier save of this window (its centre registration failed) is
    // the one being saved again.
    const int32_t stay =
        SearchAdmissionId > 0 ? SearchAdmissionId : (AdmissionId > 0 ? AdmissionId : 0);
    // Parameters are name=value lines separated by CRLF, e.g. "VAA01=57\r\nVAE01=0".
    const std::string params =
        "VAA01=" + std::to_string(PatientId) + "\r\n" + "VAE01=" + std::to_string(stay);
    if (!ReportQuery::Open(check, kPreAdmissionReport, false, params)) return true;
    if (!check.Active() || check.IsEmpty()) return true;
    check.First();
    const int32_t style = check.FieldByName("DoStyle").AsInteger();
    const std::string text = check.FieldByName("ShowInfo").AsString();
    if (style <= 0 || text.empty()) return true;
    switch (style) {
        case 1:
            MsgBox(text, "提示", ui::mb::IconInformation);
            return true;
        case 2:
            MsgBox(text, "提示", ui::mb::IconInformation);
            return false;
        case 3:
            return MsgBox(text, "提示", ui::mb::YesNo | ui::mb::IconQuestion) == ui::mr::Yes;
        default:
            return true;
    }
}

// ---- Storing

void Tfrm_QMPatient_VAE1New::Store() {
    // Cleared first so that a failing store shows no number left from an earlier save.
    InpatientNo.clear();
    EditRecord();
    // A code without its name is no choice.
    static const std::pair<const char*, const char*> kPairs[] = {
        {"ABL02", "ABL01"}, {"ACK02", "ACK01"},   {"InDept", "BCK01B"}, {"InWard", "BCK01A"},
        {"BBY05", "AAG01"}, {"BAK05A", "BAK01A"}, {"BAK05B", "BAK01B"}, {"BAK05C", "BAK01C"}};
    // Each pair is a name field and its code field; an empty name nulls the code. Example: an
    // empty InWard nulls BCK01A.
    for (const auto& [name, code] : kPairs)
        if (Text(name).empty()) F(code).SetValue(Variant());
    // An empty BAQ03 nulls both BAQ01 and BAQ02.
    if (Text("BAQ03").empty()) {
        F("BAQ01").SetValue(Variant());
        F("BAQ02").SetValue(Variant());
    }
    // Posted so that the serialized XML carries the nulled codes.
    kbm_Inhos.Post();

    TQmApplication& app = QmApplication();
    ComPtr<IQMXMLDocument> document = app.NewXMLDocument();
    IQMXMLDocument& doc = *document;
    DataSetToXML(kbm_Inhos, doc, "/Root/VAE1", false, false, 0, true, "Item");
    ComPtr<IQMXMLNode> item;
    CheckHostCall(doc.SelectNode("/Root/VAE1/Item ", item), &doc);
    // The outpatient visit and reservation ids are not record fields, so they are added as
    // attributes of the Item node when it is found.
    if (item) {
        CheckHostCall(item->SetAttribute("VAC01", std::to_string(OutpatientVisitId)), &doc);
        CheckHostCall(item->SetAttribute("SCF01", std::to_string(ReservationId)), &doc);
    }
    // A copy of the document is written to VAE1.XML in the work folder before the statement runs.
    CheckHostCall(doc.SaveToFile(app.GetPathInfo().WorkFolder + "/VAE1.XML"), &doc);
    std::string xml;
    CheckHostCall(doc.GetXML(xml), &doc);

    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(true);
    std::string text;
    // The lines are joined with CRLF into one batch; the final select returns the output variables
    // as one row.
    for (const char* line : kStoreLines) text += std::string(line) + "\r\n";
    query->SetSQL(text);
    query->ParamByName("Xml").SetValue(Variant(xml));
    query->ParamByName("Xml").SetDataType(ParamType::WideMemo);
    // DiagId carries SearchAdmissionId, which is 0 for a record started by ResetToNewRecord.
    query->ParamByName("DiagId").SetValue(Variant(SearchAdmissionId));
    query->ParamByName("EmpId").SetValue(Variant(QMUserInfo::Empid()));
    query->ParamByName("EmpDept").SetValue(Variant(QMUserInfo::DeptId()));
    query->ParamByName("FAA01").SetValue(Variant(0));
    query->ParamByName("EmpCode").SetValue(Variant(QMUserInfo::EmpNo()));
    query->ParamByName("EmpName").SetValue(Variant(QMUserInfo::EmpName()));
    query->ParamByName("EmpName").SetSize(20);
    query->ParamByName("WorkStation").SetValue(Variant(OpenKind));
    query->ParamByName("WardNoLen").SetValue(Variant(number_length_));
    query->ParamByName("WarNoPre").SetValue(Variant(number_prefix_));
    dm.LogQuery(*query, kStoreLogLevel, "");
    dm.ExecuteQuery(*query, true, 0, "", true, true);
    // No result row raises an error, which Save shows prefixed with "保存失败.".
    if (query->IsEmpty()) throw Error("入院登记没有返回住院号");

    const Variant* number = query->FindField("VAA04");
    // A missing or null VAA04 leaves the number empty.
    InpatientNo = number && !number->IsNull() ? number->AsText() : std::string();
    // Only a new admission copies the returned ids back into the window and the record; an
    // unparsable id becomes 0. An edit keeps its existing ids.
    if (ModeText == "Append") {
        AdmissionId = ResultInteger(*query, "PriKey");
        PatientId = ResultInteger(*query, "VAA01");
        EditRecord();
        F("VAE01").SetValue(Variant(AdmissionId));
        F("VAA01").SetValue(Variant(PatientId));
        F("VAA04").SetAsString(InpatientNo);
        F("VBO01").SetValue(Variant(ResultInteger(*query, "VBO01")));
        kbm_Inhos.Post();
    }
}

void Tfrm_QMPatient_VAE1New::StoreIDCard() {
    // When the held object gives no IQMPhoto or no bytes, VAB02 is sent as null.
    ComPtr<IQMPhoto> photo = photo_.As<IQMPhoto>();
    std::string bytes;
    if (photo) CheckHostCall(photo->GetData(bytes), photo.Get());
    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(true);
    query->SetSQL(kIDCardStatement);
    query->ParamByName("VAA01").SetValue(Variant(PatientId));
    query->ParamByName("VAB02").SetValue(
        bytes.empty() ? Variant() : Variant(ByteString(bytes.begin(), bytes.end())));
    query->ParamByName("VAB03").SetValue(Variant(Text("VAB03")));
    query->ParamByName("VAB04").SetValue(F("VAB04").Value());
    query->ParamByName("VAB05").SetValue(F("VAB05").Value());
    dm.ExecuteQuery(*query, false, 0, "", true, true);
}

void Tfrm_QMPatient_VAE1New::PrintFrontSheet() {
    // A setting of 1 prints without asking, 2 asks first, and any other value prints nothing.
    if (front_page_print_ == 2) {
        if (MsgBox("是否打印首页？", "提示", ui::mb::YesNo | ui::mb::IconQuestion) != ui::mr::Yes)
            return;
    } else if (front_page_print_ != 1) {
        return;
    }
    TPrintPackage& printer = PrintPackage();
    // A failed reset of the print package skips printing silently.
    if (!printer.Reset(false)) return;
    printer.SetVar("VAE01", std::to_string(AdmissionId));
    printer.LoadData(kFrontSheetReportData);
    printer.PrintOut(report_format_, 0, 1);
}

void Tfrm_QMPatient_VAE1New::AfterRegistration() {
    if (ModeText != "Append") return;
    // The deposit prompt shows only when deposit_prompt_ is 1; a Yes opens the deposit bill window
    // through the link, or warns when no such window is linked.
    if (deposit_prompt_ == 1 && MsgBox("是否进行预交款收取？", "提示",
                                       ui::mb::YesNo | ui::mb::IconQuestion) == ui::mr::Yes) {
        const AdmissionWindowLinks& links = AdmissionLinks();
        if (links.OpenDepositBill)
            links.OpenDepositBill(PatientId, AdmissionId, "Transfer", 0);
        else
            MsgBox(MissingWindowText("命令(30401)"), "提示", ui::mb::IconWarning);
    }
    // The registration notice runs for each new admission, whatever the deposit answer.
    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(true);
    query->SetSQL(kRegisteredNoticeStatement);
    query->ParamByName("VAE01").SetValue(Variant(AdmissionId));
    query->ParamByName("Status").SetValue(Variant(0));
    dm.ExecuteQuery(*query, false, 0, "", true, true);
}

void Tfrm_QMPatient_VAE1New::ResetToNewRecord() {
    // All ids are cleared, with AdmissionId set to -1; the record is reopened with the record
    // script for id -1 and a new row is appended.
    OutpatientVisitId = 0;
    ApplyEditability(true);
    TCoreDM& dm = CoreDM();
    SearchAdmissionId = 0;
    PatientId = 0;
    AdmissionId = -1;
    dm.OpenSQLToTable(kbm_Inhos, dm.FormatScript(admission_scripts::kRecord, {Variant(-1)}), false,
                      true);
    kbm_Inhos.Append();
    if (insurance_enabled_) EmptyRegistration();
    F("VAA01").SetValue(Variant(0));
    // The new row defaults to the window's ward, and the ward's name is looked up to fill InWard.
    F("BCK01A").SetValue(Variant(WardId));
    F("InWard").SetAsString(
        dm.QueryScriptString(admission_scripts::kWardName, {Variant(WardId)}, "BCK03", false));
    // A visible CManage row is made editable again, and its second button is shown when there is
    // more than one.
    if (col_CManage->Visible()) {
        col_CManage->Properties().SetReadOnly(false);
        auto& p = static_cast<ui::ButtonEditProperties&>(col_CManage->Properties());
        if (p.Buttons().size() > 1) p.Buttons()[1].visible = true;
    }
}

// ---- Closing and the settings of the workstation

std::string Tfrm_QMPatient_VAE1New::LocalSettingsPath() const {
    return QmApplication().GetPathInfo().ProgramFolder + "/Config/" + kLocalSettingsFile;
}

// A stored height is applied only when positive; the width is always set to the screen width.
void Tfrm_QMPatient_VAE1New::ApplyLocalSettings() {
    ui::IniFile settings(LocalSettingsPath());
    const int height = settings.ReadInteger("Position", "Height", 0);
    if (height > 0) SetHeight(height);
    SetWidth(ui::App().GetScreen().Width());
    // The check box's value as text; missing means checked.
    const std::string repeat(Trim(settings.ReadString("Patient", "Continue", "True")));
    // Only "False" or "0" leaves the box unchecked.
    btn_Continue->SetDown(repeat != "False" && repeat != "0");
    // SearchPatient is down only when the value is exactly "1", which is also the default.
    btn_SearchPatient->SetDown(settings.ReadString("Patient", "SearchPatient", "1") == "1");
}

void Tfrm_QMPatient_VAE1New::WriteLocalSettings() {
    const std::string path = LocalSettingsPath();
    std::error_code ignored;
    // Errors creating the Config folder are ignored.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    ui::IniFile settings(path);
    // Writes the values in the text forms that ApplyLocalSettings reads back.
    settings.WriteString("Patient", "Continue", btn_Continue->Down() ? "True" : "False");
    settings.WriteString("Patient", "SearchPatient", btn_SearchPatient->Down() ? "1" : "0");
    settings.WriteInteger("Position", "Height", Height());
    settings.WriteInteger("Position", "Width", Width());
}

// can_close is changed only when the record is in Edit or Insert and the modal result is not Ok;
// the answer to the question decides it.
void Tfrm_QMPatient_VAE1New::ConfirmDiscard(bool& can_close) {
    const DataSetState state = kbm_Inhos.State();
    const bool editing = state == DataSetState::Edit || state == DataSetState::Insert;
    if (!editing || GetModalResult() == ui::mr::Ok) return;
    can_close = MsgBox("当前数据处于编辑状态，确定不保存退出吗？", ui::App().Title(),
                       ui::mb::YesNo | ui::mb::IconQuestion) == ui::mr::Yes;
    if (!can_close) return;
    // The settings and the show-all choice are saved only when discarding is confirmed here, not
    // on a close without open edits.
    WriteLocalSettings();
    // The show-all button's state is stored as "1" or "0".
    CoreDM().SaveUserParameter(100, ProgramNo(), 111, 1, 0, "显示项目",
                               btn_ShowAll->Down() ? "1" : "0", "1=全部显示、0=显示必输项");
}

}  // namespace qm
