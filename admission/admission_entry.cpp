// Guided entry in the admission window: finding the patient (search row, outpatient number,
// identity and member cards), the lookups of the coded rows, the dependent rows, the checks made
// while leaving a row and the grid's keyboard.

#include <memory>

#include "admission/Tfrm_QMPatient_VAE1New.h"
#include "admission/admission_scripts.h"
#include "data/TCommonUtil.h"
#include "data/TCoreDM.h"
#include "data/TQMDataPicker.h"
#include "frame/TQmApplication.h"
#include "platform/db/query.h"
#include "platform/text/error.h"
#include "platform/text/sql_text.h"
#include "platform/text/strings.h"
#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/status_bar.h"
#include "ui/MsgBox.h"

namespace qm {
namespace {

constexpr int32_t kInHospitalScript = 1135;
constexpr int32_t kSearchPicker = 872;
constexpr int32_t kOutpatientNumberPicker = 873;
constexpr int32_t kDepartmentPicker = 622;
constexpr int32_t kWardPicker = 2026;
constexpr int32_t kPatientClassPicker = 4169;
constexpr int32_t kClassFeePicker = 5240;
constexpr int32_t kFeeClassPicker = 575;
constexpr int32_t kTraditionalDepartmentScript = 1258;
constexpr int32_t kReservationPicker = 5249;
constexpr int32_t kStaffPicker = 10166;
constexpr int32_t kAdmissionHistoryPicker = 16824;
constexpr int32_t kModeList = 1572865;

constexpr const char* kAlreadyRegistered = "该病人已经登记！";

// The key that chooses an image-combo item: 1-9, then A-P or a-n from the tenth on; -1 for none.
int ItemOfKey(char ch) {
    if (ch >= '1' && ch <= '9') return ch - '1';
    // From the tenth item on, letters count from 'A' or 'a': both give 9 and 'P' gives 24, but
    // lowercase stops at 'n', which gives 22.
    if (ch >= 'A' && ch <= 'P') return 9 + (ch - 'A');
    if (ch >= 'a' && ch <= 'n') return 9 + (ch - 'a');
    return -1;
}

// The key listed for an item in the status bar.
std::string KeyOfItem(size_t index) {
    // Index 9 shows as 'A' and index 24 as 'P'; only capitals are listed, though ItemOfKey also
    // accepts lowercase.
    if (index < 9) return std::string(1, static_cast<char>('1' + index));
    return std::string(1, static_cast<char>('A' + (index - 9)));
}

bool HasLookupButton(const ui::VerticalGridRow& row) {
    // Rows with button-edit properties are the ones with a lookup button that GridKeyDown can
    // click.
    return dynamic_cast<const ui::ButtonEditProperties*>(&row.Properties()) != nullptr;
}

}  // namespace

// ---- Lookups

std::string Tfrm_QMPatient_VAE1New::SearchText() const {
    return std::string(Trim(cvg_InHos->EditingText()));
}

void Tfrm_QMPatient_VAE1New::AddPicker(ui::VerticalGridRow* row, PickSpec lookup) {
    // The row must have button-edit properties with at least one button, since the cast is
    // unchecked. Button 0 then runs Pick with the moved lookup.
    auto& p = static_cast<ui::ButtonEditProperties&>(row->Properties());
    p.Buttons()[0].on_click = [this, lookup = std::move(lookup)](ui::Component&) { Pick(lookup); };
}

bool Tfrm_QMPatient_VAE1New::Pick(const PickSpec& lookup) {
    // When the when-guard answers false, no picker opens and nothing is reported chosen.
    if (lookup.when && !lookup.when()) return false;
    const std::string search = SearchText();
    bool chosen = false;
    try {
        TQMDataPicker& picker = DataPicker();
        // Simple lookups pass only script, mode and search text. The full form also passes the
        // args callback's values, which are evaluated at click time.
        chosen = lookup.simple ? picker.PickSimple(cvg_InHos, lookup.script, lookup.mode, search)
                               : picker.Pick(cvg_InHos, lookup.script, "", Variant(),
                                             lookup.args ? lookup.args() : std::vector<Variant>{},
                                             {}, "", lookup.mode, search);
        if (chosen) {
            // The typed search text is dropped from the grid before the record goes into edit and
            // the picked columns are copied in.
            cvg_InHos->CancelEdit();
            EditRecord();
            for (const PickCopy& copy : lookup.copies) {
                if (copy.integer)
                    F(copy.to).SetValue(Variant(PickedInteger(copy.from)));
                else
                    F(copy.to).SetAsString(PickedText(copy.from));
            }
            if (lookup.post) kbm_Inhos.Post();
        }
    } catch (...) {
        FocusControl(cvg_InHos);
        throw;
    }
    FocusControl(cvg_InHos);
    return chosen;
}

bool Tfrm_QMPatient_VAE1New::PatientInHospital(int32_t patient_id) {
    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(false);
    dm.RunSQL(query.get(), dm.FormatScript(kInHospitalScript, {Variant(patient_id)}), false);
    // Any row from the script means the patient is already in hospital. The warning is shown and
    // true returned, so callers skip loading that patient.
    if (query->IsEmpty()) return false;
    MsgBox(kAlreadyRegistered, "提示信息", ui::mb::IconWarning);
    return true;
}

// ---- Finding the patient

void Tfrm_QMPatient_VAE1New::SearchRowLookup() {
    // Every search clears the member-card fee lock and the kept card photo, even in Modify, where
    // nothing else happens.
    member_fee_class_ = false;
    ReleasePhoto();
    if (ModeText == "Modify") return;
    const std::string search = SearchText();
    if (!DataPicker().Pick(cvg_InHos, kSearchPicker, "", Variant(), {}, {}, "", 1048577, search)) {
        // A cancelled search forgets the admission found earlier.
        SearchAdmissionId = 0;
        FocusControl(cvg_InHos);
        return;
    }
    const int32_t patient = PickedInteger("VAA01");
    const int32_t stay = PickedInteger("VAE01");
    const std::string status(Trim(PickedText("VAE44")));
    cvg_InHos->CancelEdit();
    EditRecord();
    PatientId = patient;
    F("VAA01").SetValue(Variant(patient));
    SearchAdmissionId = stay;
    // A booking found here becomes this admission.
    if (status == "预订") F("VAE01").SetValue(Variant(stay));
    // Runs after PatientId and VAA01 are set and, for a booking, VAE01 too.
    LoadPatient();
    FocusControl(cvg_InHos);
}

void Tfrm_QMPatient_VAE1New::SearchRowClear() {
    member_fee_class_ = false;
    ReleasePhoto();
    ResetToNewRecord();
    FocusControl(cvg_InHos);
    cvg_InHos->FocusRow(col_VAA05);
}

void Tfrm_QMPatient_VAE1New::FindByOutpatientNumber() {
    const std::string number(Trim(edt_VAA03->Text()));
    if (number.empty()) return;
    // Only a non-blank number is looked up; a number with no match is cleared from the editor.
    if (DataPicker().Pick(cvg_InHos, kOutpatientNumberPicker, "", Variant(), {}, {}, "", 1,
                          number)) {
        PatientId = PickedInteger("VAA01");
        // PatientId is set even when the patient is already in hospital, but the patient is loaded
        // only when not.
        if (!PatientInHospital(PatientId)) LoadPatient();
    } else {
        edt_VAA03->SetText("");
    }
    FocusControl(cvg_InHos);
    cvg_InHos->FocusRow(col_VAA05);
}

// ---- Cards

void Tfrm_QMPatient_VAE1New::ReleasePhoto() { photo_.Reset(); }

void Tfrm_QMPatient_VAE1New::ReadIDCard() {
    // The reader is fetched once and kept in card_reader_. Without one, the card is silently not
    // read.
    if (!card_reader_) card_reader_ = QmApplication().GetIDCardReader();
    if (!card_reader_) return;
    IQMIDCard& r = *card_reader_;
    int32_t opened = 0;
    CheckHostCall(r.OpenDevice("Default", opened), &r);
    bool ready = false;
    CheckHostCall(r.GetReady(ready), &r);
    int32_t read = 0;
    // A device that is not ready, a failing read or a result other than 1 ends here with no
    // message.
    if (!ready || Failed(r.ReadCard(-1, read)) || read != 1) return;
    // Records 1 for a card read, as ParseIDNumber records its own result.
    last_card_result_ = 1;
    TakeIDCard(true);
    // The photo is taken after TakeIDCard returns, whether or not it filled the fields.
    ComPtr<IInterface> photo;
    CheckHostCall(r.GetPhoto(photo), &r);
    photo_ = photo;
}

void Tfrm_QMPatient_VAE1New::TakeIDCard(bool with_name) {
    // Requires card_reader_ to hold a reader with a card read or a number parsed.
    IQMIDCard& r = *card_reader_;
    int32_t registered = 0;
    CheckHostCall(r.GetPatientId(registered), &r);
    // In Append a patient already registered on the card is loaded instead of filling fields,
    // unless that patient is already in hospital.
    if (registered > 0 && ModeText == "Append") {
        if (PatientInHospital(registered)) return;
        PatientId = registered;
        LoadPatient();
        return;
    }
    // A registered patient in an edit changes nothing.
    if (registered > 0) return;
    std::string name, number, nation, address, issuer;
    int32_t age = 0, sex = 0;
    DateTime birth, valid_from, valid_to;
    // Every field is read before the record changes, so a failing host call leaves the record
    // untouched.
    CheckHostCall(r.GetName(name), &r);
    CheckHostCall(r.GetIDNumber(number), &r);
    CheckHostCall(r.GetAge(age), &r);
    CheckHostCall(r.GetBirthDate(birth), &r);
    CheckHostCall(r.GetSexCode(sex), &r);
    CheckHostCall(r.GetNation(nation), &r);
    CheckHostCall(r.GetAddress(address), &r);
    CheckHostCall(r.GetIssuer(issuer), &r);
    CheckHostCall(r.GetValidFrom(valid_from), &r);
    CheckHostCall(r.GetValidTo(valid_to), &r);
    cvg_InHos->CancelEdit();
    EditRecord();
    // with_name is false when only a typed number was parsed, so the typed name stays.
    if (with_name) F("VAA05").SetAsString(name);
    F("VAA15").SetAsString(number);
    F("VAA10").SetValue(Variant(age));
    F("VAA12").SetValue(Variant(birth));
    // Derives the age from the card's birth date once VAA12 holds it.
    SetAge(birth);
    F("ABW01").SetAsString(std::to_string(sex));
    // A blank nation or address keeps the present value; the address is written only while
    // col_VAE57 is shown.
    if (!Trim(nation).empty()) F("ABQ02").SetAsString(nation);
    if (col_VAE57->Visible() && !Trim(address).empty()) F("VAE57").SetAsString(address);
    F("VAB03").SetAsString(issuer);
    F("VAB04").SetValue(Variant(valid_from));
    F("VAB05").SetValue(Variant(valid_to));
    kbm_Inhos.Post();
}

void Tfrm_QMPatient_VAE1New::IDNumberLeft() {
    const std::string number = Text("VAA15");
    // A blank number or the text "无" is not checked against the reader.
    if (Trim(number).empty() || Trim(number) == "无") return;
    if (!card_reader_) card_reader_ = QmApplication().GetIDCardReader();
    if (!card_reader_) return;
    int32_t opened = 0;
    CheckHostCall(card_reader_->OpenDevice("Default", opened), card_reader_.Get());
    // A number the reader decodes fills the identity fields but not the name.
    if (ParseIDNumber(std::string(Trim(number)))) TakeIDCard(false);
}

bool Tfrm_QMPatient_VAE1New::ParseIDNumber(const std::string& number) {
    int32_t parsed = 0;
    CheckHostCall(card_reader_->ParseIDNumber(number, -1, parsed), card_reader_.Get());
    // Kept in last_card_result_ whether or not it is 1.
    last_card_result_ = parsed;
    return parsed == 1;
}

void Tfrm_QMPatient_VAE1New::ReadMemberCard() {
    if (!card_reader_) card_reader_ = QmApplication().GetIDCardReader();
    if (!card_reader_) return;
    IQMIDCard& r = *card_reader_;
    int32_t opened = 0, read = 0, patient = 0;
    // Uses the same reader opened on the "VBU_Card" device. A failing read or a card with no
    // patient ends silently.
    CheckHostCall(r.OpenDevice("VBU_Card", opened), &r);
    if (Failed(r.ReadCard(-1, read)) || read != 1) return;
    CheckHostCall(r.GetPatientId(patient), &r);
    if (patient < 1) return;
    Variant type, discount, fee_class;
    CheckHostCall(r.GetCardField("ACF01", type), &r);
    const std::string kind(Trim(type.AsText()));
    cvg_InHos->CancelEdit();
    EditRecord();
    // Card types "2" and "3" may fix the fee class: when SAA09 is "1" the card's ABC02 is written
    // and the row locked. Any other card unlocks it.
    if (kind == "2" || kind == "3") {
        CheckHostCall(r.GetCardField("SAA09", discount), &r);
        member_fee_class_ = Trim(discount.AsText()) == "1";
        if (member_fee_class_) {
            CheckHostCall(r.GetCardField("ABC02", fee_class), &r);
            F("ABC02").SetAsString(fee_class.AsText());
        }
    } else {
        member_fee_class_ = false;
    }
    // The lock also keeps PickPatientClass from overwriting the fee class.
    col_ABC02->Options().editing = !member_fee_class_;
    std::string card_no;
    Currency balance;
    CheckHostCall(r.GetCardNo(card_no), &r);
    CheckHostCall(r.GetBalance(balance), &r);
    PatientId = patient;
    F("VCB04").SetAsString(card_no);
    // The card number goes to both VCB04 and VAA02.
    F("VAA02").SetAsString(card_no);
    F("VBU14").SetValue(Variant(balance));
    // The card's fields are written even when the patient is already in hospital; only loading is
    // skipped.
    if (!PatientInHospital(patient)) LoadPatient();
}

// ---- Dependent rows

void Tfrm_QMPatient_VAE1New::SetRequiredStyle(ui::VerticalGridRow* row, bool required) {
    row->SetHeaderStyle(required ? S_MustInput : nullptr);
}

void Tfrm_QMPatient_VAE1New::PickDepartment() {
    const std::string search = SearchText();
    if (DataPicker().PickSimple(cvg_InHos, kDepartmentPicker, kModeList, search)) {
        const int32_t department = PickedInteger("BCK01");
        cvg_InHos->CancelEdit();
        // Choosing the same department changes nothing. A new one clears the ward, which PickWard
        // looks up for the department in BCK01B.
        if (department != Integer("BCK01B")) {
            EditRecord();
            F("BCK01B").SetValue(Variant(department));
            F("InDept").SetAsString(PickedText("BCK03"));
            F("BCK01A").SetValue(Variant(0));
            F("InWard").SetAsString("");
            kbm_Inhos.Post();
        }
    }
    // Runs whether or not a department was chosen.
    ApplyTraditionalMedicineRule();
    FocusControl(cvg_InHos);
}

void Tfrm_QMPatient_VAE1New::PickWard() {
    // No ward can be picked before a department.
    if (Integer("BCK01B") == 0) return;
    Pick({.script = kWardPicker,
          .simple = false,
          .mode = kModeList,
          .args = [this] { return std::vector<Variant>{Variant(Integer("BCK01B"))}; },
          .copies = {{"BCK01", "BCK01A", true}, {"BCK03", "InWard"}}});
}

void Tfrm_QMPatient_VAE1New::PickPatientClass() {
    const std::string search = SearchText();
    if (!DataPicker().PickSimple(cvg_InHos, kPatientClassPicker, kModeList, search)) {
        FocusControl(cvg_InHos);
        return;
    }
    const std::string patient_class = PickedText("BDP02");
    const int32_t insured = PickedInteger("BDP07");
    cvg_InHos->CancelEdit();
    EditRecord();
    F("BDP02").SetAsString(patient_class);
    // A class whose BDP07 is 1 makes col_IAK05 required; any other class clears that.
    SetRequiredStyle(col_IAK05, insured == 1);
    // When the fee follows the class, the fee class is looked up by class name, unless a member
    // card fixed it.
    if (fee_follows_class_ && !member_fee_class_) {
        TCoreDM& dm = CoreDM();
        F("ABC02").SetAsString(dm.QueryString(
            dm.FormatScript(kClassFeePicker, {Variant(QuotedStr(patient_class))}), "ABC02", false));
    }
    kbm_Inhos.Post();
    FocusControl(cvg_InHos);
}

void Tfrm_QMPatient_VAE1New::PickFeeClass() {
    // When the fee follows the class, only fee classes for the record's BDP02 are offered;
    // otherwise kFeeClassPicker runs with the argument 2.
    if (fee_follows_class_)
        Pick({.script = kClassFeePicker,
              .simple = false,
              .mode = kModeList,
              .args = [this] { return std::vector<Variant>{Variant(QuotedStr(Text("BDP02")))}; },
              .copies = {{"ABC02", "ABC02"}},
              .post = true});
    else
        Pick({.script = kFeeClassPicker,
              .simple = false,
              .mode = kModeList,
              .args = [] { return std::vector<Variant>{Variant(2)}; },
              .copies = {{"ABC02", "ABC02"}},
              .post = true});
}

void Tfrm_QMPatient_VAE1New::ApplyTraditionalMedicineRule() {
    TCoreDM& dm = CoreDM();
    const bool offered = dm.SQLHasRows(dm.FormatScript(
        kTraditionalDepartmentScript, {Variant(Integer("BCK01B")), Variant(QuotedStr("07"))}));
    // col_BAK05B is editable only when the script finds rows for the department in BCK01B.
    col_BAK05B->Properties().SetReadOnly(!offered);
}

// ---- CRM rows

void Tfrm_QMPatient_VAE1New::PickReservation() {
    const std::string search = SearchText();
    if (DataPicker().PickSimple(cvg_InHos, kReservationPicker, 786433, search)) {
        CustomerId = PickedInteger("SCA01");
        ReservationId = PickedInteger("SCF01");
        cvg_InHos->CancelEdit();
        EditRecord();
        F("SCF01").SetValue(Variant(ReservationId));
        F("SCF04").SetAsString(PickedText("SCF04"));
        F("QueryPeopleId").SetValue(Variant(PickedInteger("BCE01D")));
        F("QueryPeople").SetAsString(PickedText("BCE03D"));
        // Reservation fields fill the record only in Append, and the client manager is filled only
        // for a customer above 0.
        if (ModeText == "Append") FillFromReservation();
        if (CustomerId > 0) FillClientManager();
    }
    FocusControl(cvg_InHos);
    // Focus moves to the next cell whether or not a reservation was chosen.
    cvg_InHos->GoToNextCell();
}

// Clears the ids and every reservation field but does not post, so the record stays in edit.
void Tfrm_QMPatient_VAE1New::ClearReservation() {
    CustomerId = 0;
    ReservationId = 0;
    EditRecord();
    F("SCF01").SetValue(Variant(0));
    F("SCF04").SetAsString("");
    F("QueryPeopleId").SetValue(Variant(0));
    F("QueryPeople").SetAsString("");
    F("CManageId").SetValue(Variant(0));
    F("CManage").SetAsString("");
}

void Tfrm_QMPatient_VAE1New::PickClientManager() {
    const std::string search = SearchText();
    // Empty search text only moves the cursor to the next cell.
    if (!search.empty()) {
        if (CustomerId <= 0) {
            MsgBox("没有对应的客户记录", "提示", ui::mb::IconInformation);
        } else {
            // Without crm_right_ a client manager can be set where none exists, but changing an
            // existing one throws.
            if (!crm_right_ && !Text("CManage").empty())
                throw Error("当前操作员没有权限调整客户经理.");
            Pick({.script = kStaffPicker,
                  .mode = kModeList,
                  .copies = {{"BCE01", "CManageId", true}, {"BCE03", "CManage"}}});
        }
    }
    FocusControl(cvg_InHos);
    cvg_InHos->GoToNextCell();
}

void Tfrm_QMPatient_VAE1New::PickConsultant() {
    const std::string search = SearchText();
    if (!search.empty()) {
        // A consultant can be picked only after a reservation has been chosen.
        if (ReservationId <= 0)
            MsgBox("没有对应的咨询记录", "提示", ui::mb::IconInformation);
        else
            Pick({.script = kStaffPicker,
                  .mode = kModeList,
                  .copies = {{"BCE01", "QueryPeopleId", true}, {"BCE03", "QueryPeople"}}});
    }
    FocusControl(cvg_InHos);
    cvg_InHos->GoToNextCell();
}

void Tfrm_QMPatient_VAE1New::ShowAdmissionHistory() {
    if (PatientId <= 0) {
        MsgBox("当前病人没有入院记录。", "提示", ui::mb::IconInformation);
        return;
    }
    // The lookup has no copies, so the history is only shown and the record does not change.
    Pick({.script = kAdmissionHistoryPicker, .simple = false, .mode = 1, .args = [this] {
              return std::vector<Variant>{Variant(PatientId)};
          }});
}

// ---- Leaving rows and editors

void Tfrm_QMPatient_VAE1New::RowLeft(ui::VerticalGridRow* from, ui::VerticalGridRow* to) {
    // Nothing is checked when no row was left or the table is closed or empty. Only the first
    // matching case runs, and the hint is shown in every case.
    if (from && kbm_Inhos.Active() && !kbm_Inhos.IsEmpty()) {
        // Leaving the age row sets the birth date from VAE46 and AAU01 when the date row is shown
        // and birth_from_age_ is on; this is not posted.
        if (from == col_Age && col_VAA12->Visible() && birth_from_age_ && Integer("VAE46") > 0) {
            EditRecord();
            F("VAA12").SetValue(
                Variant(CoreDM().ServerDateBefore(Integer("VAE46"), Text("AAU01"))));
        } else if ((from == col_VAA05 || from == col_InDept) && ModeText == "Append") {
            EditRecord();
            F("VAE11").SetValue(Variant(CoreDM().WorkstationNow()));
            kbm_Inhos.Post();
        } else if (from == col_BDP02 && !Text("BDP02").empty()) {
            ApplyPatientClassLimits();
        } else if (from == col_InWard && !Text("InWard").empty()) {
            ApplyPatientClassLimits();
        } else if (from == col_IAD04 && Text("IAD04").empty()) {
            EditRecord();
            F("IAD03").SetAsString("");
        } else if (from == col_VAA15) {
            IDNumberLeft();
        }
    }
    ShowRowHint(to);
}

void Tfrm_QMPatient_VAE1New::ShowRowHint(ui::VerticalGridRow* row) {
    std::string hint;
    if (row && !row->IsCategory() && row != col_Age) {
        // Image-combo rows list their keys: items 男 and 女 give "；请选择：1)男、2)女。". Other rows show
        // their own hint, while the age row, categories and no row show nothing.
        if (auto* combo = dynamic_cast<ui::ImageComboBoxProperties*>(&row->Properties())) {
            hint = "；请选择：";
            const auto& items = combo->Items();
            for (size_t i = 0; i < items.size(); ++i)
                hint += (i ? "、" : "") + KeyOfItem(i) + ")" + items[i].description;
            hint += "。";
        } else {
            hint = row->Hint();
        }
    }
    StatusBar1->SetPanelText(1, hint);
}

void Tfrm_QMPatient_VAE1New::ValidateAge(ui::ValidateArgs& args) {
    const std::string typed = args.display_value.AsText();
    int64_t age = 0;
    const bool number = TryParseInteger(Trim(typed), age);
    // A non-number, 0 or 151 fails; 1 and 150 pass.
    if (!number || age < 1 || age > 150) {
        args.error = true;
        args.error_text = "年龄[" + typed + "]超出有效范围.范围1～150.";
    } else {
        args.error = false;
    }
}

void Tfrm_QMPatient_VAE1New::ValidateBirthDate(ui::ValidateArgs& args) {
    const std::string typed = args.display_value.AsText();
    // A value the grid already rejected only gets a message; nothing else is checked.
    if (args.error) {
        args.error_text = "日期[" + typed + "]格式有误！";
        return;
    }
    const Variant value = col_VAA12->Properties().ValueOf(args.display_value);
    const std::string number(Trim(Text("VAA15")));
    // Without a date, an identity number or a reader, the date is accepted.
    if (value.IsNull() || number.empty()) return;
    if (!card_reader_) card_reader_ = QmApplication().GetIDCardReader();
    if (!card_reader_) return;
    int32_t opened = 0;
    CheckHostCall(card_reader_->OpenDevice("Default", opened), card_reader_.Get());
    // A number the reader cannot decode proves nothing either way.
    if (!ParseIDNumber(number)) return;
    DateTime on_card;
    CheckHostCall(card_reader_->GetBirthDate(on_card), card_reader_.Get());
    // Only the date part is compared.
    if (value.AsDateTime().DateOnly() != on_card.DateOnly()) {
        args.error = true;
        args.error_text = "出生日期与身份证上出生日期不符，请检查！";
    }
}

void Tfrm_QMPatient_VAE1New::BirthDateChanged() {
    const Field* birth = kbm_Inhos.FindField("VAA12");
    // A missing, null or zero date leaves the age as it is.
    if (!birth || birth->IsNull() || birth->AsDateTime().IsZero()) return;
    EditRecord();
    SetAge(birth->AsDateTime());
}

void Tfrm_QMPatient_VAE1New::NameChanged() {
    const std::string name = Text("VAA05");
    // An empty name keeps the old abbreviations.
    if (name.empty()) return;
    EditRecord();
    F("ABBRP").SetAsString(CommonUtil().GetIMEAbbr(name, kIMEPinyin));
    F("ABBRW").SetAsString(CommonUtil().GetIMEAbbr(name, kIMEWubi));
}

void Tfrm_QMPatient_VAE1New::ValidateInpatientNo(ui::ValidateArgs& args) {
    const std::string typed(Trim(args.display_value.AsText()));
    // Blank or already rejected numbers are not checked.
    if (typed.empty() || args.error) return;
    TCoreDM& dm = CoreDM();
    if (dm.SQLHasRows(dm.FormatScript(admission_scripts::kNumberInUse,
                                      {Variant(QuotedStr(typed)), Variant(PatientId)}))) {
        args.error = true;
        args.error_text = "住院号[" + typed + "]已经使用，请重新生成！";
    }
}

void Tfrm_QMPatient_VAE1New::ValidateMasked(ui::ValidateArgs& args, const std::string& prefix,
                                            const std::string& suffix) {
    // Only a rejected value gets a message, built as prefix, typed text, then suffix.
    if (args.error) args.error_text = prefix + args.display_value.AsText() + suffix;
}

// ---- Keyboard

void Tfrm_QMPatient_VAE1New::GridKeyDown(ui::Key& key, ui::ShiftState) {
    // Browse-only windows leave every key to the grid; otherwise Escape is always swallowed.
    if (BrowseOnly) return;
    if (key == ui::keys::Escape) {
        key = 0;
        return;
    }
    if (key != ui::keys::Return) return;
    ui::VerticalGridRow* row = cvg_InHos->FocusedRow();
    if (!row || row->IsCategory()) return;
    const std::string typed = cvg_InHos->EditingText();
    if (HasLookupButton(*row) && cvg_InHos->CellEditable(*row)) {
        const Field* field = cvg_InHos->CellField(*row);
        const std::string value = field && !field->IsNull() ? field->AsString() : "";
        // Tag 1-8 rows open their lookup only for non-blank text that differs from the stored
        // value, while other lookup rows also open it on blank text. With 内科 stored, typing 内科
        // moves on and clearing the text opens the lookup.
        const bool typed_only = row->Tag() >= 1 && row->Tag() <= 8;
        const bool run = typed_only ? (!Trim(typed).empty() && typed != value)
                                    : (typed != value || typed.empty());
        if (run) {
            key = 0;
            static_cast<ui::ButtonEditProperties&>(row->Properties()).ClickButton(*cvg_InHos, 0);
            return;
        }
    }
    // Return is swallowed on a blank required text row, so the cursor cannot leave it empty; the
    // search row is exempt.
    if (row != col_search && IsRequired(*row) && Trim(typed).empty() &&
        row->Properties().TakesText())
        key = 0;
}

void Tfrm_QMPatient_VAE1New::GridKeyPress(char& ch) {
    if (BrowseOnly) return;
    ui::VerticalGridRow* row = cvg_InHos->FocusedRow();
    if (!row || row->IsCategory()) return;
    auto* combo = dynamic_cast<ui::ImageComboBoxProperties*>(
        &row->Cell(cvg_InHos->FocusedCellIndex()).Properties());
    // Only editable image-combo cells take the key.
    if (!combo || !cvg_InHos->CellEditable(*row, cvg_InHos->FocusedCellIndex())) return;
    const int item = ItemOfKey(ch);
    // Every key is swallowed here, so no typed text reaches the combo. With three items, '4' does
    // nothing.
    ch = 0;
    if (item < 0 || item >= static_cast<int>(combo->Items().size())) return;
    cvg_InHos->SetEntry(combo->Items()[static_cast<size_t>(item)].value);
    // The chosen value is posted only when the grid accepts it.
    if (cvg_InHos->PostEditValue()) kbm_Inhos.Post();
}

}  // namespace qm
