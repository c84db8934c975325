/*
 * Runs the admission registration window for new stays, bookings, edits and browsing.
 * SetCommandParam parses the caller's ';'-separated text into the admission id, edit flag, open
 * kind, reservation id and customer id, and picks Append or Modify mode and the caption.
 * LoadDesign builds rows and commands, sets the program number for the rights check and hooks the
 * record table's events. FormShown reads program parameters, applies the per-variant settings,
 * opens the admission record and then shapes rows, captions and editability by mode, visit kind
 * and browse-only use. ApplyVariantSettings is virtual, so a subclass can change the settings key,
 * age mode and locks before the field settings load.
 */
#include "admission/Tfrm_QMPatient_VAE1New.h"

#include <vector>

#include "admission/admission_links.h"
#include "admission/admission_scripts.h"
#include "data/TCoreDM.h"
#include "data/TQMPrivileges.h"
#include "data/image_combo_fill.h"
#include "frame/QMUserInfo.h"
#include "frame/TQmApplication.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/status_bar.h"

namespace qm {
namespace {

// Program number used for the rights check; ReadParameterText reads its parameters under product
// kProduct and ProgramNo().
constexpr int32_t kAdmissionCommand = 301;
constexpr int32_t kProduct = 100;
constexpr int32_t kAdmissionSettingsKey = 104004;

// The record script (-1 gives the structure alone), the ward name, the fee count of a stay.
constexpr int32_t kFeeCountScript = 4166;
// Script that loads kbm_IAA1 in Showing when insurance is enabled.
constexpr int32_t kInstitutionsScript = 2251;

}  // namespace

Tfrm_QMPatient_VAE1New::Tfrm_QMPatient_VAE1New(ui::Component* owner) : TDForm(owner) {}

Tfrm_QMPatient_VAE1New::~Tfrm_QMPatient_VAE1New() { kbm_Inhos.BeforePost = nullptr; }

// ---- Creation

void Tfrm_QMPatient_VAE1New::LoadDesign() {
    SetCaption("病人入院登记");
    SetClientSize(760, 620);
    CreateRows();
    CreateCommands();
    FillLists();
    // The rights check needs the actions.
    SetProgramNo(kAdmissionCommand);
    VisitRows(true);

    // Decided once here; Showing and ApplyModifyState both branch on it.
    insurance_enabled_ = DecideInsuranceEnabled();

    // A workstation without a reader registers by hand.
    try {
        card_reader_ = QmApplication().GetIDCardReader();
    } catch (const std::exception&) {
        card_reader_.Reset();
    }

    kbm_Inhos.BeforePost = [this](MemTable&) { BeforePost(); };
    // Defaults are filled for any ModeText other than Modify, so a record appended in Modify mode
    // gets none.
    kbm_Inhos.OnNewRecord = [this](MemTable&) {
        if (ModeText != "Modify") NewRecordDefaults();
    };
    OnShow = [this](ui::Form&) { Showing(); };
    OnCloseQuery = [this](ui::Form&, bool& can_close) { ConfirmDiscard(can_close); };
}

void Tfrm_QMPatient_VAE1New::ProgramChanged() {
    if (!Privileges().HasProgram(ProgramNo()))
        throw Error(Format("[%s]:没有权限操作[%s].",
                           {Variant(QMUserInfo::UserName()), Variant(Caption())}));
    Privileges().ApplyToActions(*ActionList1);
}

void Tfrm_QMPatient_VAE1New::SetCommandParam(const std::string& text) {
    // Missing items read as empty text, and non-integer ids become 0. For example, " 12 ; 0 "
    // gives AdmissionId 12 and edit flag "0", and with no third item the kind falls back to
    // kOpenedForInformation, so the window opens browse-only.
    const std::vector<std::string> items = SplitString(text, ';');
    auto item = [&items](size_t i) { return i < items.size() ? std::string(Trim(items[i])) : ""; };
    auto id = [&item](size_t i) { return IsInteger(item(i)) ? IntegerOfText(item(i)) : 0; };
    AdmissionId = id(0);
    const std::string edit_flag = item(1);
    const int32_t kind = IsInteger(item(2)) ? IntegerOfText(item(2)) : kOpenedForInformation;
    OpenKind = kind;
    // Status is reset to registered on every call, whatever the kind.
    Status = kStatusRegistered;
    if (kind == kOpenedForInformation) {
        ModeText = "Modify";
        // Only an edit flag of exactly "0" makes the window browse-only; any other or missing flag
        // allows editing.
        BrowseOnly = edit_flag == "0";
        SetCaption(BrowseOnly ? "病人登记--[浏览]" : "病人信息修改");
        if (!BrowseOnly) StatusBar1->SetPanelText(0, "修改");
    } else if (kind == kOpenedForAdmission) {
        BrowseOnly = false;
        // An id of 0 or less, including one that did not parse, opens a new registration; a
        // positive id edits that stay. Reservation and customer ids are read only for this kind.
        if (AdmissionId <= 0) {
            ModeText = "Append";
            SetCaption("入院登记--[新增]");
        } else {
            ModeText = "Modify";
            SetCaption("病人信息修改");
            StatusBar1->SetPanelText(0, "修改");
        }
        ReservationId = id(3);
        CustomerId = id(4);
    }
}

// ---- Showing

void Tfrm_QMPatient_VAE1New::Showing() {
    // With insurance on, the insurance categories show except for bookings, and the IAR33 and
    // IAR25 rows are read-only. With it off, the categories and the insurance card button are
    // hidden.
    if (insurance_enabled_) {
        CreateInsuranceRecord();
        col_IAR33->Properties().SetReadOnly(true);
        col_IAR25->Properties().SetReadOnly(true);
        TCoreDM& dm = CoreDM();
        dm.OpenSQLToTable(kbm_IAA1, dm.FormatScript(kInstitutionsScript, {}), true, true);
        cat_Insurance->SetVisible(Status != kStatusBooked);
        cat_InsuranceMore->SetVisible(Status != kStatusBooked);
    } else {
        cat_Insurance->SetVisible(false);
        cat_InsuranceMore->SetVisible(false);
        btn_InsuranceCard->SetVisible(false);
    }
}

// Returns whatever text ReadParameter leaves in value for product 100, this window's program and
// the given scope.
std::string Tfrm_QMPatient_VAE1New::ReadParameterText(int32_t param_no, int32_t scope) {
    std::string value;
    QmApplication().ReadParameter(kProduct, ProgramNo(), param_no, scope, value);
    return value;
}

// Reads another product's or program's parameter, always at scope 1.
std::string Tfrm_QMPatient_VAE1New::ReadProgramParameter(int32_t product, int32_t program,
                                                         int32_t param_no) {
    std::string value;
    QmApplication().ReadParameter(product, program, param_no, 1, value);
    return value;
}

void Tfrm_QMPatient_VAE1New::ApplyVariantSettings() {
    settings_key_ = kAdmissionSettingsKey;
    // Each setting comes from the stored text: age mode as an integer, the CRM lock when the value
    // is 1, address defaults when the text is "1". The photo, member fee class and follow-up text
    // and style are reset too, so they start empty each time.
    age_mode_ = IntegerOfText(ReadProgramParameter(9999, 9999, 58));
    crm_lock_ = IntegerOfText(ReadProgramParameter(800, 801001, 13)) == 1;
    address_defaults_ = ReadProgramParameter(kProduct, kAdmissionSettingsKey, 130) == "1";
    ReleasePhoto();
    member_fee_class_ = false;
    follow_up_text_.clear();
    follow_up_style_ = 0;
}

void Tfrm_QMPatient_VAE1New::FormShown() {
    TDForm::FormShown();
    TCoreDM& dm = CoreDM();
    ApplyLocalSettings();

    // Parameters 121 and 122 must be read before ApplyVariantSettings, because the observation
    // variant picks its settings key from parameter 121; the field settings then load under that
    // key.
    separate_observation_settings_ = IntegerOfText(ReadParameterText(121));
    deposit_prompt_ = IntegerOfText(ReadParameterText(122));
    ApplyVariantSettings();
    LoadFieldSettings();
    ApplyFieldSettings();
    // Information opens skip this; other opens are made editable as for a new or an existing stay.
    if (OpenKind != kOpenedForInformation) ApplyEditability(ModeText == "Append");

    dm.OpenSQLToTable(kbm_Inhos,
                      dm.FormatScript(admission_scripts::kRecord, {Variant(AdmissionId)}), false,
                      true);
    // With an admission id, or without a known patient, the patient id comes from the loaded
    // record's VAA01. With a patient id and no admission, LoadPatient fills from that patient.
    if (AdmissionId > 0 || PatientId <= 0) {
        if (!kbm_Inhos.IsEmpty()) PatientId = Integer("VAA01");
    } else {
        LoadPatient();
    }
    manual_number_ = "0";
    if (ReadParameterText(108) == "1") {
        btn_CursorMust->SetDown(true);
        VisitRows(false);
    }
    if (!BrowseOnly) ReadOpeningParameters();

    if (ModeText == "Append") ApplyAppendState();
    if (ModeText == "Modify") ApplyModifyState();

    // Observation stays hide the search row. The inpatient number row shows only when parameter
    // 129 is "1"; otherwise it also loses its required style, so it is not asked for.
    if (VisitKind == kVisitOutpatientObservation || VisitKind == kVisitInpatientObservation) {
        const bool manual = ReadParameterText(129) == "1";
        col_search->SetVisible(false);
        col_VAA04->SetVisible(manual);
        if (!manual) SetRequiredStyle(col_VAA04, false);
        FocusControl(cvg_InHos);
        cvg_InHos->FocusRow(col_VAA05);
    }
    // A browsed stay hides every toolbar and turns editing off in the grid.
    if (BrowseOnly) {
        SetCaption("病人登记--[浏览]");
        for (ui::ToolBar& bar : BarManager1->Bars()) bar.visible = false;
        // Nothing to save in a browsed stay: F5 must not store it either.
        Action_Save->SetVisible(false);
        cvg_InHos->OptionsData().editing = false;
    }
    if (OpenKind == kOpenedForInformation) {
        btn_Continue->SetVisible(false);
        // An information open that may edit swaps which rows are visible and makes several person
        // and placement rows read-only.
        if (!BrowseOnly) {
            for (ui::VerticalGridRow* row :
                 {col_BCQ04B, col_BCK03C, col_BCE03B, col_VAM31, col_VAM27})
                row->SetVisible(true);
            for (ui::VerticalGridRow* row : {col_InWard, col_InDept, col_IAR45})
                row->SetVisible(false);
            for (ui::VerticalGridRow* row :
                 {col_search, col_VAA05, col_ABW01, col_BBY05, col_VAE11, col_BCQ04B, col_BCK03C})
                row->Options().editing = false;
        }
    }
    // The search row survives only in Append mode, and only if nothing above hid it. When it
    // shows, it takes the focus, overriding the observation focus set earlier.
    col_search->SetVisible(ModeText == "Append" && col_search->Visible());
    if (col_search->Visible()) {
        FocusControl(cvg_InHos);
        cvg_InHos->FocusRow(col_search);
    }

    // A non-integer parameter 109 gives a number length of 1; parameter 110 supplies the prefix.
    number_length_ = IsInteger(ReadParameterText(109)) ? IntegerOfText(ReadParameterText(109)) : 1;
    number_prefix_ = ReadParameterText(110);
    custom_diagnoses_ = IntegerOfText(ReadParameterText(112));
    // A nonzero parameter 112 hides the first button of the BAK05C row.
    if (custom_diagnoses_ != 0)
        static_cast<ui::ButtonEditProperties&>(col_BAK05C->Properties()).Buttons()[0].visible =
            false;
    ApplyStateEditability();
    ApplyCrmLock();
}

void Tfrm_QMPatient_VAE1New::ReadOpeningParameters() {
    const std::string display = ReadParameterText(111);
    // Parameter 111 "0" shows the required rows and "1" shows all rows; any other value leaves the
    // rows as they are.
    if (display == "0") {
        btn_ShowMust->SetDown(true);
        ShowRequiredRows();
    } else if (display == "1") {
        btn_ShowAll->SetDown(true);
        ShowAllRows();
    }
    birth_from_age_ = ReadParameterText(114) == "1";
    member_fee_lock_ = ReadProgramParameter(kProduct, 116001, 2) == "1";
    certificate_required_ = ReadParameterText(116) == "1";
    CoreDM().LoadUserParameters(kbm_parameters, 9999, 9999, 18);
    // True only when the user parameter table is open, has rows and its current Value is "1".
    fee_follows_class_ = kbm_parameters.Active() && !kbm_parameters.IsEmpty() &&
                         kbm_parameters.FieldByName("Value").AsString() == "1";
    const std::string print = ReadParameterText(105);
    // A non-integer print parameter becomes -10.
    front_page_print_ = IsInteger(print) ? IntegerOfText(print) : -10;
    // Needs a stay that is not a booking, the Qm.CRM program and the Act_ModifyManage right.
    crm_right_ = Status != kStatusBooked && Privileges().HasProgram(1, "Qm.CRM") &&
                 Privileges().HasRight("Act_ModifyManage", true);
}

void Tfrm_QMPatient_VAE1New::ApplyAppendState() {
    btn_MemberCard->SetVisible(true);
    if (Status != kStatusBooked) {
        static const char* const kTitles[] = {"入院登记--[新增]", "门诊留观登记--[新增]",
                                              "住院留观登记--[新增]"};
        // Visit kinds 0 to 2 pick their title; any other value falls back to the first, so kind 5
        // shows "入院登记--[新增]".
        SetCaption(kTitles[VisitKind >= 0 && VisitKind <= 2 ? VisitKind : 0]);
    } else {
        SetCaption("预约登记—-[新增]");
        col_VAE11->SetCaption("预约时间");
    }
    // Only inpatient stays and bookings can take a manually entered number, and only when
    // parameter 107 is "1".
    if (VisitKind == kVisitInpatient || Status == kStatusBooked)
        manual_number_ = ReadParameterText(107) == "1" ? "1" : "0";
    StatusBar1->SetPanelText(0, "新增");
    // A new row is appended only when no patient is known. A reservation or customer fills it only
    // when there is also no admission id.
    if (PatientId <= 0) {
        kbm_Inhos.Append();
        if (AdmissionId <= 0) {
            if (ReservationId > 0) FillFromReservation();
            if (CustomerId > 0) FillClientManager();
        }
    }
    EditRecord();
    // The admission ward comes from WardId, and its name is looked up through the ward-name
    // script.
    F("BCK01A").SetValue(Variant(WardId));
    col_VAA04->SetVisible(manual_number_ == "1");
    if (manual_number_ != "1") SetRequiredStyle(col_VAA04, false);
    F("InWard").SetAsString(CoreDM().QueryScriptString(admission_scripts::kWardName,
                                                       {Variant(WardId)}, "BCK03", false));
}

void Tfrm_QMPatient_VAE1New::ApplyModifyState() {
    btn_MemberCard->SetVisible(false);
    if (OpenKind == kOpenedByList) {
        if (Status != kStatusBooked) {
            static const char* const kTitles[] = {"入院登记--[修改]", "门诊留观登记--[修改]",
                                                  "住院留观登记--[修改]"};
            SetCaption(kTitles[VisitKind >= 0 && VisitKind <= 2 ? VisitKind : 0]);
        } else {
            SetCaption("预约登记--[修改]");
            col_VAE11->SetCaption("预约时间");
        }
        StatusBar1->SetPanelText(0, "修改");
    }
    edt_VAA03->SetVisible(false);
    TCoreDM& dm = CoreDM();
    // The admission time stays editable only while the stay has no fees; a count of 2, for
    // example, locks it.
    const int32_t fees = dm.QueryInteger(
        dm.FormatScript(kFeeCountScript, {Variant(PatientId), Variant(AdmissionId)}), "FeeNum");
    col_VAE11->Options().editing = fees == 0;
    // In Modify mode the search button is disabled, so the stay cannot be switched to another
    // person.
    static_cast<ui::ButtonEditProperties&>(col_search->Properties()).Buttons()[0].enabled = false;
    FocusControl(cvg_InHos);
    cvg_InHos->FocusRow(cat_Person);
    ApplyTraditionalMedicineRule();
    // Everything after this reads the record and needs a row.
    if (kbm_Inhos.IsEmpty()) return;
    CustomerId = Integer("SCA01");
    ReservationId = Integer("SCF01");
    if (ReservationId > 0) FillConsultant();
    if (insurance_enabled_) {
        RefillInsuranceLists();
        FillRegistrationFromRecord();
        // Once IAR25 holds non-blank text, the insurance type row becomes read-only.
        if (!Trim(Text("IAR25")).empty()) col_IAA01->Properties().SetReadOnly(true);
    }
}

// 门诊医师 follows the certificate rule; department, ward and nursing level are fixed once the
// stay reached the ward (status 2 and above).
void Tfrm_QMPatient_VAE1New::ApplyStateEditability() {
    col_BCE03A->Options().editing = !certificate_required_;
    // An empty record counts as before the ward. For example, VAE44 of 1 keeps the rows editable,
    // while 3 locks them.
    const bool before_ward = kbm_Inhos.IsEmpty() || Integer("VAE44") < 2;
    for (ui::VerticalGridRow* row : {col_InWard, col_InDept, col_BBY05})
        row->Options().editing = before_ward;
}

}  // namespace qm
