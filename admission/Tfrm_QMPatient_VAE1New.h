#pragma once
// The admission registration (commands 305 and 30501, 入院登记 of the patient and admission
// lists): one stay of table VAE1 in a vertical grid, prefilled from the patient, the outpatient
// visit, a reservation or a card, checked and stored as XML by one procedure. Variants: new
// admission, outpatient and inpatient observation, booking, edit and browse of a stay, and the
// patient information of a stay opened by the host.
//
// The work is split by subject: this file creation and opening, admission_rows.cpp the grid and
// tool bar, admission_record.cpp what fills the record, admission_entry.cpp guided entry,
// admission_saving.cpp validation and saving, admission_display.cpp field settings and modes.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "admission/admission_field_settings.h"
#include "api/devices.h"
#include "insurance/TQMSIDataSet.h"
#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/action.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/style.h"
#include "platform/toolkit/vertical_grid.h"
#include "ui/TDForm.h"

namespace qm {

namespace ui {
class StatusBar;
}

// Registration types (VAE04) and the booking status (VAE44 0).
inline constexpr int32_t kVisitInpatient = 0;
inline constexpr int32_t kVisitOutpatientObservation = 1;
inline constexpr int32_t kVisitInpatientObservation = 2;
inline constexpr int32_t kStatusBooked = 0;
inline constexpr int32_t kStatusRegistered = 1;

// How the window was opened (sent as WorkStation).
inline constexpr int32_t kOpenedByList = 1;
inline constexpr int32_t kOpenedForInformation = 2;
inline constexpr int32_t kOpenedForAdmission = 3;

class Tfrm_QMPatient_VAE1New : public TDForm {
public:
    explicit Tfrm_QMPatient_VAE1New(ui::Component* owner);
    ~Tfrm_QMPatient_VAE1New() override;

    std::string ClassName() const override { return "Tfrm_QMPatient_VAE1New"; }

    // Host commands: "admission id;edit flag;kind;reservation id;customer id".
    void SetCommandParam(const std::string& text) override;
    void GetResultText(std::string& text) override { text = InpatientNo; }

    // ---- Window state, set by the opener before the window shows
    std::string ModeText;     // "Append" or "Modify"
    int32_t PatientId = 0;    // 0: unknown
    int32_t AdmissionId = 0;  // -1 or 0: a stay not stored yet
    int32_t WardId = 0;       // the default ward
    int32_t OpenKind = 0;     // kOpenedBy...
    int32_t VisitKind = 0;    // as VAE04
    int32_t Status = 0;       // as VAE44; 0 is a booking
    bool BrowseOnly = false;
    int32_t CustomerId = 0;         // SCA01 of the CRM customer
    int32_t ReservationId = 0;      // SCF01
    int32_t OutpatientVisitId = 0;  // VAA07 of the patient, sent as VAC01
    int32_t SearchAdmissionId = 0;  // VAE01 last chosen in the search row, sent as DiagId
    std::string TableName = "VAE1";
    // The inpatient number of the last save, for the opener.
    std::string InpatientNo;

    // Settings read at opening.
    bool InsuranceEnabled() const { return insurance_enabled_; }
    int32_t SettingsKey() const { return settings_key_; }
    int AgeMode() const { return age_mode_; }

    // ---- Tables
    MemTable kbm_Inhos{"kbm_Inhos"};
    MemTable kbm_Ageunit{"kbm_Ageunit"}, kbm_IAA1{"kbm_IAA1"}, kbm_parameters{"kbm_parameters"},
        kbm_HospitalizationTimes{"kbm_HospitalizationTimes"};
    DataSource ds_Inhos{"ds_Inhos"}, ds_Ageunit{"ds_Ageunit"}, ds_IAA1{"ds_IAA1"};

    // ---- Controls (editor rows are components named col_<field>)
    ui::VerticalGrid* cvg_InHos = nullptr;
    ui::StatusBar* StatusBar1 = nullptr;
    ui::Style* S_MustInput = nullptr;
    // Categories.
    ui::VerticalGridRow *cat_Base = nullptr, *cat_Person = nullptr, *cat_Address = nullptr,
                        *cat_Unit = nullptr, *cat_Contact = nullptr, *cat_Admission = nullptr,
                        *cat_Customer = nullptr, *cat_Insurance = nullptr,
                        *cat_InsuranceMore = nullptr;
    // Rows the window's rules name.
    ui::VerticalGridRow *col_search = nullptr, *col_VAA04 = nullptr, *col_VAA05 = nullptr,
                        *col_ABW01 = nullptr, *col_Age = nullptr, *col_VAA12 = nullptr,
                        *col_VAA15 = nullptr, *col_BDP02 = nullptr, *col_ABC02 = nullptr,
                        *col_ABJ01 = nullptr, *col_VAE19 = nullptr, *col_VAE57 = nullptr,
                        *col_VAE59 = nullptr, *col_VAE63 = nullptr, *col_VAE64 = nullptr,
                        *col_VAE65 = nullptr, *col_VAE55 = nullptr, *col_VAE71 = nullptr,
                        *col_InDept = nullptr, *col_InWard = nullptr, *col_BBY05 = nullptr,
                        *col_AAT02 = nullptr, *col_BCE03A = nullptr, *col_BCE03B = nullptr,
                        *col_BCE03C = nullptr, *col_BCK03C = nullptr, *col_BCQ04B = nullptr,
                        *col_VAM31 = nullptr, *col_VAM27 = nullptr, *col_BAK05A = nullptr,
                        *col_BAK05B = nullptr, *col_BAK05C = nullptr, *col_ABO01 = nullptr,
                        *col_ABR01 = nullptr, *col_VAE11 = nullptr, *col_SCF04 = nullptr,
                        *col_CManage = nullptr, *col_QueryPeople = nullptr, *col_IAA01 = nullptr,
                        *col_IAB02 = nullptr, *col_IAI03 = nullptr, *col_IAK05 = nullptr,
                        *col_IAR45 = nullptr, *col_IAR25 = nullptr, *col_IAR33 = nullptr,
                        *col_IAD04 = nullptr, *col_IAD03 = nullptr, *col_IAC03 = nullptr,
                        *col_IAC02 = nullptr;

    // ---- Commands
    ui::ActionList* ActionList1 = nullptr;
    ui::Action *Action_Save = nullptr, *Action_Cancel = nullptr;
    ui::BarManager* BarManager1 = nullptr;
    ui::BarEdit* edt_VAA03 = nullptr;  // 门诊号
    ui::BarSubItem *sub_Show = nullptr, *sub_Input = nullptr, *sub_ReadCard = nullptr;
    ui::BarButton *btn_ShowAll = nullptr, *btn_ShowMust = nullptr, *btn_CursorAll = nullptr,
                  *btn_CursorMust = nullptr, *btn_FieldSettings = nullptr, *btn_Refresh = nullptr,
                  *btn_MemberCard = nullptr, *btn_IDCard = nullptr, *btn_InsuranceCard = nullptr,
                  *btn_SearchPatient = nullptr, *btn_Continue = nullptr, *btn_Save = nullptr,
                  *btn_Cancel = nullptr;

    // ---- Operations other parts of the module use
    // The variant settings of after-show step 3; the observation variant overrides it.
    virtual void ApplyVariantSettings();
    // Loads the patient of PatientId into the record (script 601 and the outpatient visit).
    void LoadPatient();
    // Empties the window for the next admission (continuous entry, the search row's ×).
    void ResetToNewRecord();
    // The alarm value and credit limit of the record's patient class (script 3162).
    void ApplyPatientClassLimits();
    // Field settings and the modes of the 显示 and 输入 menus.
    void LoadFieldSettings();
    void ApplyFieldSettings();
    void ApplyEditability(bool all_rows);
    void ShowAllRows();
    void ShowRequiredRows();
    void VisitRows(bool all);
    void OpenFieldSettingsWindow();
    bool IsRequired(const ui::VerticalGridRow& row) const;

protected:
    void LoadDesign() override;
    void ProgramChanged() override;
    void FormShown() override;

    // Settings the variants decide.
    int32_t settings_key_ = 104004;
    int age_mode_ = 0;
    bool crm_lock_ = false;
    bool address_defaults_ = false;
    int32_t separate_observation_settings_ = 0;  // parameter 121
    int32_t deposit_prompt_ = 0;                 // parameter 122

private:
    // Creation (admission_rows.cpp).
    void CreateRows();
    void CreateCommands();
    void FillLists();
    // Opening.
    void Showing();
    void ApplyAppendState();
    void ApplyModifyState();
    void ApplyStateEditability();
    void ReadOpeningParameters();
    std::string ReadParameterText(int32_t param_no, int32_t scope = 1);
    std::string ReadProgramParameter(int32_t product, int32_t program, int32_t param_no);

    // The record (admission_record.cpp).
    void NewRecordDefaults();
    int32_t AdmissionCount();
    void FillFromReservation();
    void FillClientManager();
    void FillConsultant();
    void ApplyCrmLock();
    void SetAge(DateTime birth);
    void BeforePost();
    void EditRecord();
    Field& F(const std::string& name) { return kbm_Inhos.FieldByName(name); }
    std::string Text(const std::string& name) const;
    int32_t Integer(const std::string& name) const;

    // Guided entry (admission_entry.cpp).
    struct PickCopy {
        std::string from{}, to{};
        bool integer = false;
    };
    struct PickSpec {
        int32_t script = 0;
        bool simple = true;
        int32_t mode = 0;
        std::function<std::vector<Variant>()> args{};
        std::vector<PickCopy> copies{};
        bool post = false;
        std::function<bool()> when{};  // the lookup runs only while this holds
    };
    bool Pick(const PickSpec& lookup);
    void AddPicker(ui::VerticalGridRow* row, PickSpec lookup);
    std::string SearchText() const;
    bool PatientInHospital(int32_t patient_id);
    void SearchRowLookup();
    void SearchRowClear();
    void FindByOutpatientNumber();
    void ReadIDCard();
    void TakeIDCard(bool with_name);
    void IDNumberLeft();
    void ReadMemberCard();
    // Insurance (admission_insurance.cpp).
    bool DecideInsuranceEnabled();
    void CreateInsuranceRecord();
    void FillRegistrationFromRecord();
    void EmptyRegistration();
    void RefillInsuranceLists();
    void RequireInstitution();
    void ReadInsuranceCard();
    void ValidateInsurance();
    // Registers the stored stay at the centre; after a failure, the self-pay follow-up. False
    // when the save is to stop there (the stay stays stored, the window open).
    bool RegisterAtCentreOrFollowUp();
    void RegisterAtCentre();
    void PickDepartment();
    void PickWard();
    void PickPatientClass();
    void PickFeeClass();
    void ApplyTraditionalMedicineRule();
    void SetRequiredStyle(ui::VerticalGridRow* row, bool required);
    void PickReservation();
    void ClearReservation();
    void PickClientManager();
    void PickConsultant();
    void ShowAdmissionHistory();
    void RowLeft(ui::VerticalGridRow* from, ui::VerticalGridRow* to);
    void ShowRowHint(ui::VerticalGridRow* row);
    void GridKeyDown(ui::Key& key, ui::ShiftState shift);
    void GridKeyPress(char& ch);
    void ReleasePhoto();
    void ValidateAge(ui::ValidateArgs& args);
    void ValidateBirthDate(ui::ValidateArgs& args);
    void BirthDateChanged();
    void NameChanged();
    void ValidateInpatientNo(ui::ValidateArgs& args);
    void ValidateMasked(ui::ValidateArgs& args, const std::string& prefix,
                        const std::string& suffix);
    bool ParseIDNumber(const std::string& number);

    // Saving (admission_saving.cpp).
    void Save();
    void Validate();
    bool PreAdmissionCheck();
    void Store();
    void StoreIDCard();
    void PrintFrontSheet();
    void AfterRegistration();
    void ConfirmDiscard(bool& can_close);
    void ApplyCategoryRule();
    void ShowInsuranceRows(bool shown);
    void WriteLocalSettings();
    std::string LocalSettingsPath() const;
    void ApplyLocalSettings();

    bool insurance_enabled_ = false;
    std::unique_ptr<TIAR1Helper> registration_;  // with insurance enabled
    ComPtr<IQMIDCard> card_reader_;
    ComPtr<IInterface> photo_;           // of the last identity card read
    bool member_fee_class_ = false;      // a member card set the fee class
    int32_t last_card_result_ = 0;       // of the last identity read or parse
    std::string manual_number_ = "0";    // "1": 住院号 typed by hand
    int32_t number_length_ = 1;          // parameter 109
    std::string number_prefix_;          // parameter 110
    int32_t custom_diagnoses_ = 0;       // parameter 112
    bool birth_from_age_ = false;        // parameter 114
    bool member_fee_lock_ = false;       // parameter 2 of program 116001
    bool certificate_required_ = false;  // parameter 116
    bool fee_follows_class_ = false;     // parameter 18 of product and program 9999
    int32_t front_page_print_ = -10;     // parameter 105
    bool crm_right_ = false;             // Act_ModifyManage
    int32_t report_format_ = 0;          // of the front sheet
    std::string follow_up_text_;         // after a failed centre registration
    int32_t follow_up_style_ = 0;
    bool saving_ = false;
    FieldSettings field_settings_;
    std::map<ui::VerticalGridRow*, bool> editable_marks_;       // from the field settings
    std::map<ui::VerticalGridRow*, bool> settings_visibility_;  // from the field settings
    std::vector<ui::VerticalGridRow*> hidden_by_mode_;          // by 只显示必输项
};

}  // namespace qm
