// What fills the admission record: new-record defaults, the patient and the outpatient visit,
// a reservation and its CRM customer, the admission count and the class's alarm value.

#include <memory>
#include <optional>

#include "admission/Tfrm_QMPatient_VAE1New.h"
#include "data/ReportQuery.h"
#include "data/TCommonUtil.h"
#include "data/TCoreDM.h"
#include "frame/QMUserInfo.h"
#include "platform/db/query.h"
#include "platform/text/sql_text.h"
#include "platform/text/strings.h"

namespace qm {
namespace {

// Numbered scripts formatted through CoreDM().FormatScript: kDefaultCodeScript takes a column and
// a table, kConsultantScript three values, and each other script one id or text.
constexpr int32_t kPatientScript = 601;
constexpr int32_t kOutpatientVisitScript = 7231;
constexpr int32_t kDefaultCodeScript = 610;
constexpr int32_t kAddressDefaultScript = 12037;
constexpr int32_t kReservationPatientScript = 11903;
constexpr int32_t kReservationScript = 11904;
constexpr int32_t kClientManagerScript = 10213;
constexpr int32_t kConsultantScript = 10222;
constexpr int32_t kClassLimitsScript = 3162;
// Report opened by AdmissionCount with the VAA01 and VAE04 parameters.
constexpr const char* kAdmissionCountReport = "QM.HospitalizationTimes";

// A birth date a record holds: empty and the zero date stand for none.
bool HoldsBirthDate(const Variant& value) {
    if (value.IsNull()) return false;
    const std::string text(Trim(value.AsText()));
    // Text that begins with the zero-date prefix counts as none even when a time follows; text
    // that fails to parse also counts as none.
    if (text.empty() || text.starts_with("1899-12-30")) return false;
    const std::optional<DateTime> date = DateTime::TryParse(text);
    return date && !date->IsZero();
}

// The rows of a numbered script, opened on a query of the main connection.
std::unique_ptr<Query> OpenScript(int32_t script, const std::vector<Variant>& args) {
    // The script has already run when the query is returned, and the caller owns it; nothing
    // checks for rows here, so callers test IsEmpty or rely on FindField giving null.
    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(false);
    dm.RunSQL(query.get(), dm.FormatScript(script, args), false);
    return query;
}

// A missing column and a null value both give an empty string, so callers can't tell the two
// apart.
std::string TextOf(const Query& query, std::string_view name) {
    const Variant* v = query.FindField(name);
    return v && !v->IsNull() ? v->AsText() : std::string();
}

// Missing, null or non-numeric text gives 0: " 42 " trims to 42, "4a" gives 0; the parsed 64-bit
// value is narrowed to int32 by static_cast.
int32_t IntegerOf(const Query& query, std::string_view name) {
    const Variant* v = query.FindField(name);
    if (!v || v->IsNull()) return 0;
    int64_t n = 0;
    return TryParseInteger(Trim(v->AsText()), n) ? static_cast<int32_t>(n) : 0;
}

}  // namespace

// Reads the record only while kbm_Inhos is active; an inactive set, an unknown column or a null
// gives an empty string.
std::string Tfrm_QMPatient_VAE1New::Text(const std::string& name) const {
    const Field* f = kbm_Inhos.Active() ? kbm_Inhos.FindField(name) : nullptr;
    return f && !f->IsNull() ? f->AsString() : std::string();
}

// Same rules as IntegerOf, applied to the record: inactive set, unknown column, null or
// non-numeric text all give 0.
int32_t Tfrm_QMPatient_VAE1New::Integer(const std::string& name) const {
    const Field* f = kbm_Inhos.Active() ? kbm_Inhos.FindField(name) : nullptr;
    if (!f || f->IsNull()) return 0;
    int64_t n = 0;
    return TryParseInteger(Trim(f->AsString()), n) ? static_cast<int32_t>(n) : 0;
}

// Makes kbm_Inhos writable before field writes: an edit or insert already under way is left alone
// so its pending changes stay, an empty set gets a new row, and otherwise the current row is
// edited.
void Tfrm_QMPatient_VAE1New::EditRecord() {
    const DataSetState state = kbm_Inhos.State();
    if (state == DataSetState::Edit || state == DataSetState::Insert) return;
    if (kbm_Inhos.IsEmpty())
        kbm_Inhos.Append();
    else
        kbm_Inhos.Edit();
}

// CalcAge fills both the age number and its unit for age_mode_, and the two are written together
// as VAE46 and AAU01.
void Tfrm_QMPatient_VAE1New::SetAge(DateTime birth) {
    int age = 0;
    std::string unit;
    CoreDM().CalcAge(birth, age_mode_, age, unit);
    F("VAE46").SetValue(Variant(age));
    F("AAU01").SetAsString(unit);
}

// VAE82 gets the workstation time even when no name is set; with a name, the pinyin and wubi
// abbreviations are filled only where empty, so one typed or loaded earlier survives.
void Tfrm_QMPatient_VAE1New::BeforePost() {
    F("VAE82").SetValue(Variant(CoreDM().WorkstationNow()));
    const std::string name = Text("VAA05");
    if (name.empty()) return;
    if (Text("ABBRP").empty()) F("ABBRP").SetAsString(CommonUtil().GetIMEAbbr(name, kIMEPinyin));
    if (Text("ABBRW").empty()) F("ABBRW").SetAsString(CommonUtil().GetIMEAbbr(name, kIMEWubi));
}

// ---- New record

void Tfrm_QMPatient_VAE1New::NewRecordDefaults() {
    // Each pair names a table and the column whose default code kDefaultCodeScript returns; the
    // value goes into that column only if kbm_Inhos has it, and ACK1 is listed twice to fill both
    // ACK01 and ACK02.
    TCoreDM& dm = CoreDM();
    static const std::pair<const char*, const char*> kDefaults[] = {
        {"ABW1", "ABW01"}, {"ABC1", "ABC02"}, {"ABJ1", "ABJ01"}, {"ACC1", "ACC02"},
        {"ACK1", "ACK01"}, {"ACK1", "ACK02"}, {"ABR1", "ABR01"}, {"ABO1", "ABO01"},
        {"BDP1", "BDP02"}, {"ABQ1", "ABQ02"}};
    for (const auto& [table, column] : kDefaults) {
        const std::string value = dm.QueryString(
            dm.FormatScript(kDefaultCodeScript,
                            {Variant(std::string(column)), Variant(std::string(table))}),
            column, false);
        if (Field* f = kbm_Inhos.FindField(column)) f->SetAsString(value);
    }
    F("AAU01").SetAsString("Y");
    // The IAK05 row gets the required style only when BDP07 of the BDP1 row marked ISDEF = 1 is 1.
    SetRequiredStyle(col_IAK05, dm.QueryInteger("Select BDP07 from BDP1 where ISDEF =1 ", "") == 1);
    F("VAE19").SetValue(Variant(1));
    F("VAE04").SetValue(Variant(VisitKind));
    F("VAE08").SetValue(Variant(0));
    F("VAE44").SetValue(Variant(Status));
    F("VAE11").SetValue(Variant(dm.WorkstationNow()));
    F("BCE03E").SetAsString(QMUserInfo::EmpName());
    F("VAE88").SetValue(Variant(DateTime::FromDate(9999, 12, 30)));
    // Address defaults apply only when address_defaults_ is on and SearchAdmissionId is 0 or less;
    // an empty script value leaves the column as it was.
    if (address_defaults_ && SearchAdmissionId <= 0) {
        static const std::pair<int32_t, const char*> kAddress[] = {
            {218, "VAE60"}, {219, "VAE61"}, {220, "VCT41"}, {221, "VAE62"}};
        for (const auto& [item, column] : kAddress) {
            const std::string value =
                dm.QueryScriptString(kAddressDefaultScript, {Variant(item)}, "value", false);
            if (!value.empty()) F(column).SetAsString(value);
        }
    }
}

// ---- The patient

void Tfrm_QMPatient_VAE1New::LoadPatient() {
    // ApplyEditability(false) runs before the record opens for editing; the whole fill below ends
    // in the single Post further down.
    std::unique_ptr<Query> patient = OpenScript(kPatientScript, {Variant(PatientId)});
    ApplyEditability(false);
    EditRecord();

    const int32_t visit = IntegerOf(*patient, "VAA07");
    // A positive VAA07 links an outpatient visit; its id goes into OutpatientVisitId even when the
    // visit query then returns no row.
    if (visit > 0) {
        OutpatientVisitId = visit;
        std::unique_ptr<Query> v = OpenScript(kOutpatientVisitScript, {Variant(visit)});
        if (!v->IsEmpty()) {
            static const std::pair<const char*, const char*> kVisit[] = {
                {"BCE03", "BCE03A"}, {"BCK01", "BCK01B"}, {"BCK03", "InDept"}, {"BAK01A", "BAK01A"},
                {"VAO15", "BAK05A"}, {"VBN07", "VAE68"},  {"VBN08", "VAE71"}};
            for (const auto& [from, to] : kVisit) {
                const Variant* value = v->FindField(from);
                // A column the visit query lacks writes an empty Variant, clearing the target
                // instead of keeping an old value.
                F(to).SetValue(value ? *value : Variant());
            }
        }
    }

    F("VAA01").SetValue(Variant(PatientId));
    const std::string number = TextOf(*patient, "VAA04");
    // An empty patient number is stored as null rather than as an empty string.
    F("VAA04").SetValue(number.empty() ? Variant() : Variant(number));
    for (const char* column : {"VAA05", "ABBRP", "ABBRW"})
        F(column).SetAsString(TextOf(*patient, column));

    const Variant* birth = patient->FindField("VAA12");
    // A real birth date sets VAA12 and derives the age and unit from it; otherwise the stored age
    // VAA10 and the patient's AAU01 are used.
    if (birth && HoldsBirthDate(*birth)) {
        F("VAA12").SetValue(*birth);
        SetAge(birth->AsDateTime());
    } else {
        const std::string age = TextOf(*patient, "VAA10");
        // Only nonblank age text is written, so a blank VAA10 keeps the record's current VAE46.
        if (!Trim(age).empty()) F("VAE46").SetValue(Variant(IntegerOf(*patient, "VAA10")));
        F("AAU01").SetAsString(TextOf(*patient, "AAU01"));
    }

    static const std::pair<const char*, const char*> kCopies[] = {
        {"VAA15", "VAA15"}, {"VAA16", "VAA16"}, {"VAA20", "VAA20"}, {"VAA25", "VAA25"},
        {"ABW01", "ABW01"}, {"ACK01", "ACK01"}, {"ACK02", "ACK02"}, {"AAT02", "AAT02"},
        {"ACC02", "ACC02"}, {"BDP02", "BDP02"}, {"VAA38", "AAY02"}, {"ABQ02", "ABQ02"},
        {"ACM02", "ACM02"}, {"VAA50", "VAA50"}, {"VAA51", "VAA51"}, {"VAA52", "VAA52"},
        {"BDX02", "BDX02"}, {"BAQ02", "BAQ02"}, {"VAA47", "BAQ03"}, {"VAA29", "VAE58"},
        {"VAA31", "VAE60"}, {"VAA34", "VAE63"}, {"VAA35", "VAE64"}, {"VAA36", "VAE65"},
        {"VAA40", "VAE68"}, {"VAA41", "AAZ02"}, {"VAA42", "VAE70"}, {"VAA43", "VAE71"},
        {"VAA44", "VAE72"}, {"VAA28", "VAE57"}, {"VAA33", "VAE62"}, {"VCB04", "VAA02"}};
    // Only columns the patient query returns are copied, so an absent column leaves its target
    // alone, while a present null one sets it to an empty string.
    for (const auto& [from, to] : kCopies)
        if (patient->FindField(from)) F(to).SetAsString(TextOf(*patient, from));
    // A member card's fee class outlives the patient's own.
    if (!(member_fee_class_ && !Text("ABC02").empty()))
        F("ABC02").SetAsString(TextOf(*patient, "ABC02"));
    const std::string unit = TextOf(*patient, "BAQ01");
    // As with the age, a blank BAQ01 keeps the record's current value.
    if (!Trim(unit).empty()) F("BAQ01").SetValue(Variant(IntegerOf(*patient, "BAQ01")));
    // A null balance stays null; otherwise the value is written as currency.
    if (const Variant* balance = patient->FindField("VBU14"))
        F("VBU14").SetValue(balance->IsNull() ? Variant() : Variant(balance->AsCurrency()));

    // In Append mode the real admission count replaces the 1 that NewRecordDefaults put in VAE19.
    if (ModeText == "Append") F("VAE19").SetValue(Variant(AdmissionCount()));
    // Posted before the locks below, which read ABC02 and BDP02 through Text.
    kbm_Inhos.Post();

    // Without a member card (empty VCB04) both the fee class and patient class stay editable; with
    // one, member_fee_lock_ plus a filled ABC02 locks the fee class, and the patient class changes
    // only when fee_follows_class_ is set, locking when BDP02 is also filled.
    if (Text("VCB04").empty()) {
        col_ABC02->Options().editing = true;
        col_BDP02->Options().editing = true;
    } else {
        const bool fee_locked = member_fee_lock_ && !Text("ABC02").empty();
        col_ABC02->Options().editing = !fee_locked;
        if (fee_follows_class_)
            col_BDP02->Options().editing = !(fee_locked && !Text("BDP02").empty());
    }
}

// Parameters go as name=value lines joined by CRLF: PatientId 15 and VisitKind 2 give
// "VAA01=15\r\nVAE04=2". A failed open, an inactive set or no rows give 1; otherwise the first
// row's VAE19 is returned.
int32_t Tfrm_QMPatient_VAE1New::AdmissionCount() {
    const std::string params =
        "VAA01=" + std::to_string(PatientId) + "\r\n" + "VAE04=" + std::to_string(VisitKind);
    if (!ReportQuery::Open(kbm_HospitalizationTimes, kAdmissionCountReport, false, params))
        return 1;
    if (!kbm_HospitalizationTimes.Active() || kbm_HospitalizationTimes.IsEmpty()) return 1;
    kbm_HospitalizationTimes.First();
    return kbm_HospitalizationTimes.FieldByName("VAE19").AsInteger();
}

// ---- Reservation and CRM customer

void Tfrm_QMPatient_VAE1New::FillFromReservation() {
    // A reservation already tied to a patient with a positive VAA01 loads that patient through
    // LoadPatient and stops there.
    std::unique_ptr<Query> known = OpenScript(kReservationPatientScript, {Variant(ReservationId)});
    const int32_t patient = known->IsEmpty() ? 0 : IntegerOf(*known, "VAA01");
    if (patient > 0) {
        PatientId = patient;
        LoadPatient();
        return;
    }
    PatientId = 0;
    std::unique_ptr<Query> r = OpenScript(kReservationScript, {Variant(ReservationId)});
    // An unknown reservation leaves the record as it was, with PatientId already reset to 0.
    if (r->IsEmpty()) return;
    EditRecord();
    F("VAA01").SetValue(Variant(IntegerOf(*r, "VAA01")));
    F("VAA05").SetAsString(TextOf(*r, "SCA06"));
    F("ABW01").SetAsString(TextOf(*r, "ABW01"));
    const Variant* birth = r->FindField("SCA11");
    if (birth && HoldsBirthDate(*birth)) {
        F("VAA12").SetValue(*birth);
        SetAge(birth->AsDateTime());
    } else {
        // Without a birth date, SCA12 gives the age and the unit is set to "Y", the same unit
        // NewRecordDefaults starts with.
        F("VAE46").SetValue(Variant(IntegerOf(*r, "SCA12")));
        F("AAU01").SetAsString("Y");
    }
    static const std::pair<const char*, const char*> kCopies[] = {
        {"SCA22", "VAA15"}, {"AAT02", "AAT02"}, {"ACC02", "ACC02"}, {"ABQ02", "ABQ02"},
        {"SCA25", "VAE64"}, {"SCA26", "VAE71"}, {"SCA17", "VAE70"}};
    // Unlike LoadPatient, every pair is copied whether or not the reservation query has the
    // column, so an absent one clears its target.
    for (const auto& [from, to] : kCopies) F(to).SetAsString(TextOf(*r, from));
}

void Tfrm_QMPatient_VAE1New::FillClientManager() {
    // The manager fields are filled only when the script returns a row; ApplyCrmLock runs either
    // way, so a manager already on the record can still be locked.
    std::unique_ptr<Query> m = OpenScript(kClientManagerScript, {Variant(CustomerId)});
    if (!m->IsEmpty()) {
        EditRecord();
        F("CManageId").SetValue(Variant(IntegerOf(*m, "BCE01")));
        F("CManage").SetAsString(TextOf(*m, "BCE03"));
    }
    ApplyCrmLock();
}

void Tfrm_QMPatient_VAE1New::FillConsultant() {
    std::unique_ptr<Query> c =
        OpenScript(kConsultantScript, {Variant(2), Variant(AdmissionId), Variant(3)});
    if (!c->IsEmpty()) {
        EditRecord();
        F("QueryPeopleId").SetValue(Variant(IntegerOf(*c, "BCE01")));
        F("QueryPeople").SetAsString(TextOf(*c, "BCE03"));
    }
    // With a positive CustomerId the consultant fill goes on to the client manager and, through
    // it, to ApplyCrmLock.
    if (CustomerId > 0) FillClientManager();
}

void Tfrm_QMPatient_VAE1New::ApplyCrmLock() {
    // Locking needs crm_lock_ on, a visible row and a filled manager name; otherwise the row keeps
    // its state.
    if (!crm_lock_ || !col_CManage->Visible() || Text("CManage").empty()) return;
    col_CManage->Properties().SetReadOnly(true);
    auto& p = static_cast<ui::ButtonEditProperties&>(col_CManage->Properties());
    // Besides going read-only, the row hides its second button, and only when it has more than
    // one.
    if (p.Buttons().size() > 1) p.Buttons()[1].visible = false;
}

// ---- Alarm value and credit limit

void Tfrm_QMPatient_VAE1New::ApplyPatientClassLimits() {
    const std::string patient_class = Text("BDP02");
    // Needs a positive BCK01A and a patient class; otherwise BEP05 and BEP06 keep their current
    // values.
    if (Integer("BCK01A") <= 0 || patient_class.empty()) return;
    std::unique_ptr<Query> limits =
        OpenScript(kClassLimitsScript, {Variant(QuotedStr(patient_class))});
    EditRecord();
    // A class with no limits row zeroes both values; a null limit below also becomes 0.
    if (limits->IsEmpty()) {
        F("BEP05").SetValue(Variant(0.0));
        F("BEP06").SetValue(Variant(0.0));
        return;
    }
    F("BEP05").SetValue(Variant(
        limits->FieldByName("BEP05").IsNull() ? 0.0 : limits->FieldByName("BEP05").AsFloat()));
    F("BEP06").SetValue(Variant(
        limits->FieldByName("BEP06").IsNull() ? 0.0 : limits->FieldByName("BEP06").AsFloat()));
}

}  // namespace qm
