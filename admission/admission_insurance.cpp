// The insurance paths of the admission window: the institution's lists, reading an insurance
// card, the insurance checks before a save and the registration of the stored stay at the
// insurance centre with what follows a refusal.

#include <memory>

#include "admission/Tfrm_QMPatient_VAE1New.h"
#include "data/TCommonUtil.h"
#include "data/TCoreDM.h"
#include "data/TQMDataPicker.h"
#include "data/image_combo_fill.h"
#include "frame/TQmApplication.h"
#include "insurance/TQMSIAdapter.h"
#include "platform/db/query.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/sql_text.h"
#include "platform/text/strings.h"
#include "platform/toolkit/bars.h"
#include "ui/MsgBox.h"

namespace qm {
namespace {

// Script numbers handed to the core data module's FormatScript, each with the values listed where
// it is used.
constexpr int32_t kBranchListScript = 2158;
constexpr int32_t kCategoryListScript = 2254;
// Passed to the category list script as its second value, after the institution.
constexpr int32_t kInpatientCategories = 2;
constexpr int32_t kSameInsuredStayScript = 2242;
constexpr int32_t kStayRegistrationScript = 2229;
// Picker number and mode given to the data picker when a newly appended patient is found by the
// card's insurance number.
constexpr int32_t kInsuredPatientPicker = 15449;
constexpr int32_t kInsuredPickerMode = 589825;
// Written into ACF01 of the registration each time this window stores it.
constexpr int32_t kStayBusiness = 2;
// The IAR32 value a registration is given once the centre has answered a stay registration.
constexpr int32_t kCentreRegistered = 1;

// Category and item under which the institution's settings are looked up after a failed centre
// registration; only the answer "是" runs the follow-up statement, and a missing setting counts as
// "否".
constexpr const char* kSelfPayCategory = "住院登记";
constexpr const char* kSelfPayItem = "医保入院登记失败是否转自费";
// Follow-up procedure: it takes the registration id and gives back, as out parameters, a text to
// show and a number for how to show it.
constexpr const char* kFollowUpStatement =
    "Exec Insure_IAR1_After :IAR01  , :ShowInfo out , :DoStyle out ";

// Makes a table writable for the caller. A table already in edit or insert is left as it is. An
// empty table gets a new row, and any other table has its current row put into edit. Callers then
// write fields and Post.
void EditTable(MemTable& table) {
    const DataSetState state = table.State();
    if (state == DataSetState::Edit || state == DataSetState::Insert) return;
    if (table.IsEmpty())
        table.Append();
    else
        table.Edit();
}

// Turns the whole document into text; GetXML's result goes through CheckHostCall together with the
// document.
std::string XmlOf(IQMXMLDocument& document) {
    std::string xml;
    CheckHostCall(document.GetXML(xml), &document);
    return xml;
}

}  // namespace

// Insurance counts as available only when an adapter exists and it reports at least one insurance.
bool Tfrm_QMPatient_VAE1New::DecideInsuranceEnabled() {
    return SIAdapterExists() && SIAdapter().InsuranceCount() > 0;
}

// Replaces any registration helper held in registration_ with a new, empty one.
void Tfrm_QMPatient_VAE1New::CreateInsuranceRecord() {
    registration_ = std::make_unique<TIAR1Helper>();
}

// Does nothing until CreateInsuranceRecord has run. Otherwise it makes the registration writable,
// copies the fields it shares with the stay record kbm_Inhos, and posts.
void Tfrm_QMPatient_VAE1New::FillRegistrationFromRecord() {
    if (!registration_) return;
    MemTable& reg = registration_->Table();
    EditTable(reg);
    CopyMatchingFields(kbm_Inhos, reg, false);
    reg.Post();
}

// Empties the registration's rows but keeps the helper, so later fills reuse it.
void Tfrm_QMPatient_VAE1New::EmptyRegistration() {
    if (registration_) registration_->EmptyTable();
}

// Reloads the two insurance combos for the institution now in IAA01. The branch column is filled
// from the IAB02/IAB03 columns of its script's rows. The category column is filled from
// IAI03/IAI04, with the category script also getting the inpatient value. This must run again
// whenever IAA01 changes, as ReadInsuranceCard does after picking a default institution.
void Tfrm_QMPatient_VAE1New::RefillInsuranceLists() {
    if (!insurance_enabled_) return;
    TCoreDM& dm = CoreDM();
    const Variant institution(Integer("IAA01"));
    FillImageComboFromSQL(dm, &col_IAB02->Properties(),
                          dm.FormatScript(kBranchListScript, {institution}), "IAB02", "IAB03");
    FillImageComboFromSQL(
        dm, &col_IAI03->Properties(),
        dm.FormatScript(kCategoryListScript, {institution, Variant(kInpatientCategories)}), "IAI03",
        "IAI04");
}

// Guard for every insurance step that needs an institution. When IAA01 is not above zero, it
// focuses the institution row and raises, which stops the caller.
void Tfrm_QMPatient_VAE1New::RequireInstitution() {
    if (Integer("IAA01") > 0) return;
    FocusControl(cvg_InHos);
    cvg_InHos->FocusRow(col_IAA01);
    throw Error("请选择保险机构！");
}

// ---- The insurance card

void Tfrm_QMPatient_VAE1New::ReadInsuranceCard() {
    // Returns quietly when insurance is off or the card button is disabled. Because the button is
    // disabled while a read runs, a second read can't start during the first.
    if (!insurance_enabled_ || !btn_InsuranceCard->Enabled()) return;
    // Commits a value still held in the grid editor, so IAA01, the name, the ID number and the
    // patient type read below are current.
    cvg_InHos->PostEditValue(true);
    int32_t institution = Integer("IAA01");
    // With no institution chosen, the adapter's default from kbm_IAA1 is tried. A positive default
    // is written into the record and the combos are reloaded for it; if there is no default,
    // RequireInstitution raises next.
    if (institution <= 0) {
        institution = TQMSIAdapter::DefaultInstitution(&kbm_IAA1);
        if (institution > 0) {
            EditRecord();
            F("IAA01").SetValue(Variant(institution));
            RefillInsuranceLists();
        }
    }
    RequireInstitution();

    // The button stays disabled for the whole read. Done re-enables it on every exit, whether by
    // return or by exception, and tries to post kbm_Inhos if it is still in edit or insert.
    btn_InsuranceCard->SetEnabled(false);
    struct Done {
        Tfrm_QMPatient_VAE1New& w;
        ~Done() {
            w.btn_InsuranceCard->SetEnabled(true);
            const DataSetState state = w.kbm_Inhos.State();
            if (state == DataSetState::Edit || state == DataSetState::Insert) {
                try {
                    w.kbm_Inhos.Post();
                } catch (const std::exception&) {
                    // The check that refused the post shows itself at the next save.
                }
            }
        }
    } done{*this};

    // The institution is written into the stay so that the card registration copied from kbm_Inhos
    // below carries it.
    EditRecord();
    F("IAA01").SetValue(Variant(institution));
    // The request has two parts in one XML document: a person record holding the stay's name, ID
    // number and patient type, and a card registration copied from the stay.
    TPersonalInfo person;
    person.Edit();
    person.SetLocation(2);
    person.SetPtName(Text("VAA05"));
    person.SetIDNumber(Text("VAA15"));
    person.SetPtType(Text("BDP02"));
    person.Post();
    TIAR1Helper card;
    card.Table().Append();
    CopyMatchingFields(kbm_Inhos, card.Table(), false);
    card.Post();
    ComPtr<IQMXMLDocument> document = QmApplication().NewXMLDocument();
    person.WriteXML(*document);
    card.WriteXML(*document);
    // The same string is loaded back after the adapter call as the adapter's answer.
    std::string text = XmlOf(*document);

    TQMSIAdapter& adapter = SIAdapter();
    // kSIFailed raises the adapter's error text. Any answer other than kSIDone ends the read
    // without copying card data, though Done still posts the stay.
    const int32_t answer = adapter.Call(kSIReadPerson, institution, text);
    if (answer == kSIFailed) throw Error(adapter.ErrorText());
    if (answer != kSIDone) return;
    // The answer replaces the document's content, and person and card are read back from it. An
    // empty table on either side raises.
    CheckHostCall(document->LoadXML(text), document.Get());
    person.ReadXML(*document);
    card.ReadXML(*document);
    if (person.Table().IsEmpty() || card.Table().IsEmpty())
        throw Error("医保读卡没有返回参保人员信息。");
    // Card fields overwrite the matching stay fields, and the matching registration fields too
    // when a registration exists.
    EditRecord();
    CopyMatchingFields(card.Table(), kbm_Inhos, true);
    if (registration_) {
        EditTable(registration_->Table());
        CopyMatchingFields(card.Table(), registration_->Table(), true);
        registration_->Post();
    }

    // Patient type from the card is taken silently when the stay has none. When the stay's type
    // differs, it is taken only on the user's yes; an empty card type changes nothing. Example:
    // stay "A", card "B", answer No keeps "A".
    const std::string card_type(Trim(person.PtType()));
    if (!card_type.empty()) {
        const std::string current(Trim(Text("BDP02")));
        if (current.empty()) {
            F("BDP02").SetAsString(card_type);
        } else if (current != card_type &&
                   QmApplication().ShowHostMessage(
                       Format("医保读卡返回病人类型为（%0:s）, 您当前设定病类型为（%1:s），"
                              "请确定是否更改病人类型（%1:s)为(%0:s)",
                              {Variant(card_type), Variant(current)}),
                       Caption(), kMbYesNo | kMbIconQuestion) == kIdYes) {
            F("BDP02").SetAsString(card_type);
        }
    }

    const std::string name = Text("VAA05");
    const std::string card_name = person.PtName();
    const std::string differs = "当前病人姓名[" + name + "]与医保返回姓名[" + card_name + "]不同，";
    // When appending with the search button down, the card's insurance number is used to pick an
    // existing patient. A pick loads that patient, unless the patient is already in hospital, in
    // which case the read stops. With no pick and differing names, binding is refused and the read
    // stops.
    if (ModeText == "Append" && btn_SearchPatient->Down()) {
        SearchAdmissionId = 0;
        if (DataPicker().PickSimple(cvg_InHos, kInsuredPatientPicker, kInsuredPickerMode,
                                    card.IAK05())) {
            const int32_t chosen = PickedInteger("VAA01");
            PatientId = chosen;
            F("VAA01").SetValue(Variant(chosen));
            if (PatientInHospital(chosen)) return;
            LoadPatient();
            EditRecord();
        } else if (!name.empty() && !card_name.empty() && name != card_name) {
            MsgBox(differs + "系统不允许绑定！", "提示", ui::mb::IconInformation);
            return;
        }
    } else if (!name.empty() && !card_name.empty() && name != card_name) {
        if (!col_VAA05->Options().editing || col_VAA05->Properties().ReadOnly())
            throw Error(differs + "系统不允许绑定！");
        if (MsgBox(differs + "确定要替换吗？", "提示", ui::mb::YesNo | ui::mb::IconQuestion) !=
            ui::mr::Yes)
            return;
    }

    // From here on, non-empty card values overwrite the stay's: the name with its pinyin and wubi
    // abbreviations, the sex, the birth date with the age SetAge derives from it (or the card's
    // age when there is no birth date), the ID number, the folk, IAR13 into BAQ03, and the
    // address.
    if (!card_name.empty()) {
        F("VAA05").SetAsString(card_name);
        F("ABBRP").SetAsString(CommonUtil().GetIMEAbbr(card_name, kIMEPinyin));
        F("ABBRW").SetAsString(CommonUtil().GetIMEAbbr(card_name, kIMEWubi));
    }
    const Field& sex = person.FieldByName("Sex");
    // Sex is stored as the decimal text of the card's integer code.
    if (!sex.IsNull()) F("ABW01").SetAsString(std::to_string(sex.AsInteger()));
    const Variant birth = person.BirthDay();
    if (!birth.IsNull()) {
        F("VAA12").SetValue(birth);
        SetAge(birth.AsDateTime());
    } else if (!person.FieldByName("Age").IsNull()) {
        F("VAE46").SetValue(Variant(person.Age()));
    }
    if (!person.IDNumber().empty()) F("VAA15").SetAsString(person.IDNumber());
    if (!person.Folk().empty()) F("ABQ02").SetAsString(person.Folk());
    if (!card.IAR13().empty()) F("BAQ03").SetAsString(card.IAR13());
    if (!person.Address().empty()) F("VAE62").SetAsString(person.Address());
}

// ---- Saving

void Tfrm_QMPatient_VAE1New::ValidateInsurance() {
    // fail focuses the grid and, when a row is given, that row before raising, so the user lands
    // on the field to correct.
    auto fail = [this](ui::VerticalGridRow* row, const std::string& message) {
        FocusControl(cvg_InHos);
        if (row) cvg_InHos->FocusRow(row);
        throw Error(message);
    };
    TCoreDM& dm = CoreDM();
    const std::string number(Trim(cvg_InHos->CellDisplayText(*col_IAK05)));
    // Number and institution go together: a number without an institution, or an institution
    // without a number, raises. With both, the same-stay script gets the quoted name, the quoted
    // number and AdmissionId, and any row it returns raises naming that row's VAA04.
    if (!number.empty()) {
        if (Integer("IAA01") < 1) fail(col_IAA01, "保险号不为空时请选择保险机构！");
        std::unique_ptr<Query> query = dm.NewQuery(false);
        dm.RunSQL(query.get(),
                  dm.FormatScript(kSameInsuredStayScript,
                                  {Variant(QuotedStr(Text("VAA05"))), Variant(QuotedStr(number)),
                                   Variant(AdmissionId)}),
                  false);
        if (!query->IsEmpty())
            throw Error(Format("已存在该病人的入院记录，住院号为(%s)",
                               {Variant(query->FieldByName("VAA04").AsText())}));
    } else if (Integer("IAA01") > 0) {
        fail(col_IAK05, "保险机构不为空时必须录入保险号！");
    }
    // A stay with AdmissionId 0 has no stored registration to compare against, so the checks end
    // here.
    if (AdmissionId == 0) return;
    std::unique_ptr<Query> query = dm.NewQuery(false);
    // Looks up the stored registration of this stay. The insurance fields stay free to change when
    // there is no registration, when IAR32 is null or 0, or when IAR25 is blank. Once all three
    // are set, a changed institution or number raises. Example: stored IAK05 "123" and now "124"
    // raises.
    dm.RunSQL(query.get(), dm.FormatScript(kStayRegistrationScript, {Variant(AdmissionId)}), false);
    if (query->IsEmpty()) return;
    const Variant& state = query->FieldByName("IAR32");
    const std::string serial(Trim(query->FieldByName("IAR25").AsText()));
    if (state.IsNull() || state.AsInteger() == 0 || serial.empty()) return;
    if (query->FieldByName("IAA01").AsText() != Text("IAA01") ||
        query->FieldByName("IAK05").AsText() != number)
        throw Error(
            "病人已在中心办理医保入院，不能再修改病人医保个人信息！如需更改保险信息，请先使用"
            "社保住院病人公共管理模块为病人办理转自费手续！");
}

bool Tfrm_QMPatient_VAE1New::RegisterAtCentreOrFollowUp() {
    // Abort passes through untouched. Any other failure of RegisterAtCentre is shown, and then the
    // follow-up below runs. A normal return answers true, and this includes the user declining the
    // centre step.
    try {
        RegisterAtCentre();
        return true;
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        MsgBox(e.what(), "提示", ui::mb::IconError);
    }
    // The institution comes from the registration helper when one exists, and from the stay
    // otherwise.
    const int32_t institution = registration_ ? registration_->IAA01() : Integer("IAA01");
    TIAJ1Reader* settings = SIAdapter().ReadSettings(institution);
    const std::string self_pay =
        settings ? settings->LookupDef(kSelfPayCategory, kSelfPayItem, "否") : "否";
    const int32_t registration_id = registration_ ? registration_->IAR01() : 0;
    // The follow-up runs only with the setting "是" and a stored registration id. It fills
    // follow_up_text_ and follow_up_style_, and a DoStyle that isn't an integer counts as 1.
    if (self_pay == "是" && registration_id > 0) {
        TCoreDM& dm = CoreDM();
        std::unique_ptr<Query> query = dm.NewQuery(true);
        query->SetSQL(kFollowUpStatement);
        query->ParamByName("IAR01").SetValue(Variant(registration_id));
        dm.ExecuteQuery(*query, false, 0, "", true, true);
        follow_up_text_ = query->ParamByName("ShowInfo").Value().AsText();
        const std::string style(Trim(query->ParamByName("DoStyle").Value().AsText()));
        follow_up_style_ = IsInteger(style) ? IntegerOfText(style) : 1;
    }
    // With no follow-up text the failure answers false. Style 1 informs and answers true. Style 2
    // asks and answers true only on Yes. Any other style answers true without showing anything.
    if (follow_up_text_.empty()) return false;
    switch (follow_up_style_) {
        case 1:
            MsgBox(follow_up_text_, "提示", ui::mb::IconInformation);
            return true;
        case 2:
            return MsgBox(follow_up_text_, "提示", ui::mb::YesNo | ui::mb::IconQuestion) ==
                   ui::mr::Yes;
        default:
            return true;
    }
}

void Tfrm_QMPatient_VAE1New::RegisterAtCentre() {
    // The follow-up state is cleared first, so a failure here never shows text left over from an
    // earlier registration.
    follow_up_text_.clear();
    follow_up_style_ = 0;
    if (!registration_) CreateInsuranceRecord();
    TInptRegInfo stay;
    TIAR1Helper& reg = *registration_;
    TQMSIAdapter& adapter = SIAdapter();
    // Read for its side of the exchange: the component prepares the institution's session.
    adapter.ReadSettings(reg.Table().IsEmpty() ? Integer("IAA01") : reg.IAA01());
    ComPtr<IQMXMLDocument> document = QmApplication().NewXMLDocument();

    // The registration is stored locally before anything goes to the centre: it gets the stay's
    // fields, the patient, the business kind and the stay id, then Save runs. Its IAR01 is written
    // back into the stay and posted. This local part remains when the user declines or the centre
    // fails.
    EditTable(reg.Table());
    CopyMatchingFields(kbm_Inhos, reg.Table(), false);
    reg.SetVAA01(PatientId);
    reg.SetACF01(kStayBusiness);
    reg.SetVAA07(AdmissionId);
    reg.Post();
    reg.Save();
    EditRecord();
    F("IAR01").SetValue(Variant(reg.IAR01()));
    kbm_Inhos.Post();

    // Declining leaves the stay registered only locally and returns normally.
    if (QmApplication().ShowHostMessage(
            Format("病人办理本院入院登记成功(住院号为:%s)，您确定继续为病人在中心办理医保入院吗？",
                   {Variant(Text("VAA04"))}),
            Caption(), kMbYesNo | kMbIconQuestion) != kIdYes)
        return;
    // The centre request is the stay loaded by AdmissionId plus the registration, in one XML
    // document.
    stay.LoadStay(AdmissionId);
    stay.WriteXML(*document);
    reg.WriteXML(*document);
    std::string text = XmlOf(*document);
    const int32_t institution = reg.IAA01();
    // kSIFailed raises. kSINothing and kSIDone go on to read the answer; any other answer returns
    // with only the local registration stored.
    const int32_t answer = adapter.Call(kSIRegisterStay, institution, text);
    if (answer == kSIFailed) throw Error(adapter.ErrorText());
    if (answer != kSINothing && answer != kSIDone) return;
    CheckHostCall(document->LoadXML(text), document.Get());
    // ReadXML replaces the registration's rows, so the local IAR01 is kept beforehand and restored
    // afterwards. Patient, business kind and stay id are written again, and IAR32 is set to
    // registered at the centre before saving.
    const int32_t id = reg.IAR01();
    reg.ReadXML(*document);
    // The centre's answer names no other registration than the one it was sent.
    if (reg.Table().IsEmpty()) throw Error("医保中心没有返回登记信息。");
    reg.Edit();
    reg.FieldByName("IAR01").SetAsInteger(id);
    reg.SetVAA01(PatientId);
    reg.SetACF01(kStayBusiness);
    reg.SetVAA07(AdmissionId);
    if (reg.IAR32() != kCentreRegistered) reg.SetIAR32(kCentreRegistered);
    reg.Post();
    reg.Save();
    QmApplication().ShowHostMessage("医保登记成功！", Caption(), kMbIconInformation);
}

}  // namespace qm
