/*
 * Drives a payment entry form for one patient and stay: the entry row in MyQuery with its method,
 * company, bank and bill number, plus the patient's details and payment history. LoadDesign builds
 * the controls, wires the events and reads settings. SetCommandParam then lets the host supply the
 * patient, stay, default method and print mode, and switches to transfer mode. On showing,
 * SetUpMode branches on the mode text to prepare a new row or load an existing entry, and
 * FirstShowing takes a bill number and arms a refund. PatientId, StayId and the patient statement
 * are shared state: each patient choice sets them and reloads the details and history.
 */
#include "deposit/Tfrm_QMpatient_VALYj_Edit.h"

#include <memory>

#include "data/ReportQuery.h"
#include "data/TCommonPOS.h"
#include "data/TCoreDM.h"
#include "data/TPrintPackage.h"
#include "data/TQMDataPicker.h"
#include "data/TQMInvoice.h"
#include "data/TQMPrivileges.h"
#include "deposit/deposit_bill_scripts.h"
#include "frame/QMUserInfo.h"
#include "frame/TQmApplication.h"
#include "platform/db/query.h"
#include "platform/memtable/current_record.h"
#include "platform/text/error.h"
#include "platform/text/name_value_lines.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"
#include "ui/MsgBox.h"

namespace qm {
namespace {

// Numbers passed only as identifiers: this form's program number, the program that refunds also
// require, the product, and the parameter groups read in ReadSettings.
constexpr int32_t kDepositProgram = 301;
constexpr int32_t kDepositListCommand = 304;
constexpr int32_t kProduct = 100;
constexpr int32_t kAdmissionSettings = 104004;
constexpr int32_t kMemberSettings = 104006;
constexpr int32_t kReceiptSettings = 101001;
constexpr const char* kReceiptReport = "HIS.S.000003";
constexpr const char* kRefundablePayments = "QM.Clinical.HSYJK.02";
constexpr const char* kRefundRight = "Action_Delete";
constexpr int32_t kPatientPickMode = 1572865;
constexpr int32_t kCompanyPickMode = 3;

}  // namespace

Tfrm_QMpatient_VALYj_Edit::Tfrm_QMpatient_VALYj_Edit(ui::Component* owner) : TDForm(owner) {}

Tfrm_QMpatient_VALYj_Edit::~Tfrm_QMpatient_VALYj_Edit() = default;

// ---- Creation

void Tfrm_QMpatient_VALYj_Edit::LoadDesign() {
    CreateControls();
    SetProgramNo(kDepositProgram);
    SetEnterAsTab(true);
    ReadSettings();

    // Button 0 picks an in-hospital patient and button 1 an outpatient. SetUpMode shows button 1
    // only when ShowSecondPatientButton is set.
    cbe_Name->Properties().OnButtonClick = [this](ui::Component&, int index) {
        index == 0 ? PickPatient() : PickOutpatient();
    };
    cbe_Name->OnKeyDown = [this](ui::WinControl&, ui::Key& key, ui::ShiftState) {
        NameKeyDown(key);
    };
    bde_com->Properties().OnButtonClick = [this](ui::Component&, int) { PickCompany(); };
    bde_com->OnKeyDown = [this](ui::WinControl&, ui::Key& key, ui::ShiftState) {
        if (key != ui::keys::Return) return;
        key = 0;
        if (Trim(bde_com->Text()).empty())
            SelectNext(bde_com, true, true);
        else
            PickCompany();
    };
    // Enter in these looks up what was typed, or moves on when nothing was.
    cbe_Name->SetTag(-1);
    bde_com->SetTag(-1);
    // Only digits, '.', backspace and Enter pass; any other key is dropped by setting it to 0. The
    // check is made one keystroke at a time.
    cte_JinE->OnKeyPress = [](ui::WinControl&, char& ch) {
        const bool allowed = (ch >= '0' && ch <= '9') || ch == '.' || ch == '\b' || ch == '\r';
        if (!allowed) ch = 0;
    };
    cte_JinE->OnExit = [this](ui::WinControl&) { CapitalText(); };
    lcb_PayStyle->Properties().OnEditValueChanged = [this](ui::Component&) { PaymentChanged(); };
    cde_BillNo->Properties().OnButtonClick = [this](ui::Component&, int index) {
        index == 0 ? BillNoEllipsis() : ChooseBatch();
    };
    cdl_Bill->Properties().OnEditValueChanged = [this](ui::Component&) { BillChosen(); };
    // On reactivation the current bill number is taken again only after the first showing, with
    // printing on, and when the invoice's GetBillApply value exceeds 1.
    OnActivate = [this](ui::Form&) {
        if (print_mode_ <= 0 || !shown_once_) return;
        if (IntegerOfText(Invoice().NamedValue("GetBillApply")) > 1) TakeCurrentBillNo();
    };
}

// Clears the values SetCommandParam supplies, so it must run before SetCommandParam for those
// values to survive.
void Tfrm_QMpatient_VALYj_Edit::ReadSettings() {
    TQmApplication& app = QmApplication();
    // Every parameter is read as trimmed text, and the switches compare against "1" or "0", so " 1
    // " counts as on.
    auto parameter = [&app](int32_t program, int32_t number) {
        std::string value;
        app.ReadParameter(kProduct, program, number, 1, value);
        return std::string(Trim(value));
    };
    work_from_ = 0;
    default_payment_.clear();
    payment_fixed_ = false;
    batch_choice_ = parameter(kReceiptSettings, 50) == "1";

    btn_Bank->SetVisible(CommonPOS().Ready());

    TCoreDM& dm = CoreDM();
    // Both lists must be loaded before ChooseSpecialMethods scans `kbm_PayStyle`.
    dm.OpenSQLToTable(kbm_Bank, dm.FormatScript(kBankScript, {}), true, true);
    dm.OpenSQLToTable(kbm_PayStyle,
                      dm.FormatScript(kPaymentScript, {Variant("04"), Variant(QMUserInfo::Empid())}),
                      true, true);
    ChooseSpecialMethods();

    ui::ImageComboBoxProperties formats;
    PrintPackage().FillReportList(formats, kReceiptReport, report_format_);

    MemTable cancel_setting("kbm_CancelSetting");
    dm.LoadUserParameters(cancel_setting, 9999, 9999, 9);
    ellipsis_cancels_ = HasRecords(cancel_setting) && CurrentText(cancel_setting, "Value") == "1";

    focus_name_after_save_ = IntegerOfText(parameter(kAdmissionSettings, 115)) != 0;
    const std::string print = parameter(ProgramNo(), 104);
    // An empty or non-integer value gives -10. Like 0 or any negative value, it turns printing
    // off: the bill number editor is disabled and no number is taken. IsPrint from SetCommandParam
    // overrides it.
    print_mode_ = IsInteger(print) ? IntegerOfText(print) : -10;
    auto_bank_ = parameter(ProgramNo(), 127) == "1";
    chk_AutoClearPatInfo->SetEditValue(Variant(parameter(kAdmissionSettings, 124) == "1"));
    // The member card button appears only when RateMode is above 0 and the member parameter is
    // "0".
    member_card_shown_ =
        QMUserInfo::RateMode() > 0 && parameter(kMemberSettings, 1) == "0";
    btn_MemberCard->SetVisible(member_card_shown_);
    fixed_during_refund_ = parameter(kAdmissionSettings, 125) == "1";
}

// The collection-type method (a bank card or the like: the first "02" marked preferred, else
// the first "02") and the member-card method ("05"); neither without a terminal.
void Tfrm_QMpatient_VALYj_Edit::ChooseSpecialMethods() {
    collection_method_.clear();
    member_card_method_.clear();
    if (kbm_PayStyle.IsEmpty() || !CommonPOS().Ready()) return;
    std::string first_collection;
    const Field& name = kbm_PayStyle.FieldByName("BBP02");
    const Field& code = kbm_PayStyle.FieldByName("AAO01");
    const Field* preferred = kbm_PayStyle.FindField("BBP09");
    // Codes match by prefix, so "0201" counts as "02". Example: rows (02, A, not preferred), (02,
    // B, preferred) and (05, C) give collection B and member card C. Without a preferred row, or
    // without a BBP09 field, the result is A.
    for (kbm_PayStyle.First(); !kbm_PayStyle.Eof(); kbm_PayStyle.Next()) {
        const std::string kind = code.AsString();
        if (StartsWith(kind, "02")) {
            if (first_collection.empty()) first_collection = name.AsString();
            if (collection_method_.empty() && preferred && StartsWith(preferred->AsString(), "1"))
                collection_method_ = name.AsString();
        }
        if (member_card_method_.empty() && StartsWith(kind, "05"))
            member_card_method_ = name.AsString();
    }
    if (collection_method_.empty()) collection_method_ = first_collection;
    // Rewinds so ApplyDefaultPayment starts from the first method.
    kbm_PayStyle.First();
}

void Tfrm_QMpatient_VALYj_Edit::ProgramChanged() {
    // Refunds need both the listed program and the Action_Delete right. FirstShowing uses this
    // flag to gate btn_Refundment, mi_Refund and cdl_Bill.
    refund_right_ = Privileges().HasProgram(kDepositListCommand) &&
                    Privileges().HasRight(kRefundRight, true);
}

void Tfrm_QMpatient_VALYj_Edit::SetCommandParam(const std::string& text) {
    PatientId = IntegerOfText(std::string(Trim(LineValue(text, "VAA01"))));
    StayId = IntegerOfText(std::string(Trim(LineValue(text, "VAA07"))));
    const std::string from = std::string(Trim(LineValue(text, "WorkFrom")));
    // A missing WorkFrom counts as 1. ForbidPayMents locks the method only when it is exactly 1.
    work_from_ = from.empty() ? 1 : IntegerOfText(from);
    default_payment_ = std::string(Trim(LineValue(text, "DefBBP02")));
    payment_fixed_ = IntegerOfText(std::string(Trim(LineValue(text, "ForbidPayMents")))) == 1;
    print_mode_ = IntegerOfText(std::string(Trim(LineValue(text, "IsPrint"))));
    // A form opened by the host always runs SetUpTransfer, whatever mode was set before.
    ModeText = kModeTransfer;
    // The refundable methods matter only when the host opened the bill.
    ReportQuery::Open(kbm_InfundPayMents, kRefundablePayments, true, "");
}

// ---- Showing and modes

void Tfrm_QMpatient_VALYj_Edit::FormShown() {
    TDForm::FormShown();
    SetUpMode(false);
    FirstShowing();
    shown_once_ = true;
}

bool Tfrm_QMpatient_VALYj_Edit::AutoClearOn() const {
    return chk_AutoClearPatInfo->EditValue().IsNull() ? false
                                                      : chk_AutoClearPatInfo->EditValue().AsBoolean();
}

void Tfrm_QMpatient_VALYj_Edit::SetUpMode(bool rerun) {
    // While `setting_up_` is set, PaymentChanged is ignored. The Done guard clears the flag on
    // return and on exception alike.
    setting_up_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{setting_up_};

    pos_trans_id_ = 0;
    pos_refund_entry_ = 0;
    lcb_PayStyle->SetEnabled(true);
    auto_clear_ = AutoClearOn();
    cde_BillNo->SetEnabled(print_mode_ > 0);
    TCoreDM& dm = CoreDM();
    // MyQuery is reopened with all three arguments -1 before the mode branch, which then appends
    // to it or reopens it.
    dm.OpenSQLToTable(MyQuery, dm.FormatScript(kHistoryScript, {Variant(-1), Variant(-1), Variant(-1)}),
                      false, true);

    if (IsMode(kModeAppend)) {
        SetUpAppend(rerun);
    } else if (IsMode(kModeTransfer)) {
        SetUpTransfer(rerun);
    } else if (IsMode(kModeModify)) {
        SetUpEntryOf(false);
    } else if (IsMode(kModeBackFee)) {
        lcb_PayStyle->SetEnabled(!fixed_during_refund_);
        SetUpEntryOf(true);
    } else {
        // After a refund in continuous mode: the same patient, a new entry to type.
        NewEntryRow();
        FocusControl(focus_name_after_save_ ? static_cast<ui::WinControl*>(cbe_Name) : cte_JinE);
        LoadPatient();
        LoadHistory();
    }
    // Index 1 is the outpatient button.
    cbe_Name->Properties().Buttons()[1].visible = ShowSecondPatientButton;
    ShowPatientName();
    // The company comes from MyQuery's current row, and the editor is cleared when there is none.
    bde_com->SetEditValue(MyQuery.IsEmpty() ? Variant() : MyQuery.FieldByName("BAQ03").Value());
}

void Tfrm_QMpatient_VALYj_Edit::SetUpAppend(bool rerun) {
    (void)rerun;
    NewEntryRow();
    FocusControl(cbe_Name);
    // With auto-clear on, Append always replaces the caller's ids with -10 before loading the
    // patient.
    if (auto_clear_) PatientId = StayId = -10;
    LoadPatientStatement(kPatientScript);
    LoadPatient();
    ApplyDefaultPayment();
}

void Tfrm_QMpatient_VALYj_Edit::SetUpTransfer(bool rerun) {
    // The method stays editable unless the host passed ForbidPayMents=1.
    lcb_PayStyle->SetEnabled(!payment_fixed_);
    // The caller's patient stays at the first showing.
    if (auto_clear_ && rerun) PatientId = StayId = -10;
    NewEntryRow();
    FocusControl(cte_JinE);
    LoadPatientStatement(kPatientScript);
    LoadPatient();
    ApplyDefaultPayment();
    LoadHistory();
}

// "Modify" shows one entry; "BackFee" shows it armed for its refund.
void Tfrm_QMpatient_VALYj_Edit::SetUpEntryOf(bool refund) {
    TCoreDM& dm = CoreDM();
    Query& shared = dm.queDataSet1();
    // The entry is read through the shared queDataSet1. If it is not found, PatientId and StayId
    // keep their previous values.
    dm.RunScript(shared, kEntryScript, {Variant(EntryId)}, 1);
    if (!shared.IsEmpty()) {
        PatientId = IntegerOfText(shared.FieldByName("VAA01").AsText());
        StayId = IntegerOfText(shared.FieldByName("VAA07").AsText());
    }
    LoadPatientStatement(kPatientScript);
    LoadPatient();
    const std::string history =
        dm.FormatScript(kHistoryScript, {Variant(PatientId), Variant(StayId), Variant(1)});
    dm.OpenSQLToTable(MyQuery, history, false, true);
    MyQuery.Locate("VBL01", Variant(EntryId));
    // For a refund, the history row is located and the entry fields are disabled. For Modify, the
    // history is hidden and the form is shortened by its height.
    if (refund) {
        LoadHistory();
        kbm_YjRe.Locate("VBL01", Variant(EntryId));
        EnableEntry(false);
        return;
    }
    gb_History->SetVisible(false);
    gb_Entry->SetEnabled(false);
    cde_BillNo->SetEnabled(false);
    cdl_Bill->SetEnabled(false);
    btn_Refundment->SetVisible(false);
    chk_IsCon->SetVisible(false);
    btn_OK->SetVisible(false);
    SetClientSize(ClientWidth(), ClientHeight() - gb_History->Height());
}

void Tfrm_QMpatient_VALYj_Edit::FirstShowing() {
    // A bill number is taken only for new entries with printing on. The batch chooser opens by
    // itself when batch choice is on and no number was obtained.
    if ((IsMode(kModeAppend) || IsMode(kModeTransfer)) && print_mode_ > 0) {
        TakeCurrentBillNo();
        if (batch_choice_ && cde_BillNo->Text().empty()) ChooseBatch();
    }
    cde_BillNo->Properties().Buttons()[1].visible = batch_choice_;
    LoadBills();
    ApplyPaymentLayout();
    if ((IsMode(kModeModify) || IsMode(kModeBackFee)) && EntryId > 0) {
        // `arming_` is true only while cdl_Bill is set here; ArmRefund is then called directly.
        arming_ = true;
        cdl_Bill->SetEditValue(Variant(EntryId));
        arming_ = false;
        ArmRefund(EntryId);
    }
    btn_Refundment->SetEnabled(refund_right_);
    // mi_Refund keeps its own disabled state and is further limited by the right. In Modify,
    // cdl_Bill stays disabled even with the right.
    mi_Refund->SetEnabled(refund_right_ && mi_Refund->Enabled());
    cdl_Bill->SetEnabled(refund_right_ && !IsMode(kModeModify));
}

void Tfrm_QMpatient_VALYj_Edit::LoadPatientStatement(int32_t script_no) {
    patient_statement_ = CoreDM().GetScript(script_no);
}

void Tfrm_QMpatient_VALYj_Edit::LoadPatient() {
    // The id is appended as " and a.VAA01=…", so the stored statement must end inside its where
    // clause. Rows are ordered by VAE11 descending, and First leaves the current row on the first
    // one.
    const std::string text = patient_statement_ + " and a.VAA01=" + std::to_string(PatientId) +
                             " Order by a.VAE11 Desc ";
    CoreDM().OpenSQLToTable(kbm_PatInfo, text, true, true);
    kbm_PatInfo.First();
}

void Tfrm_QMpatient_VALYj_Edit::LoadHistory() {
    TCoreDM& dm = CoreDM();
    dm.OpenSQLToTable(kbm_YjRe,
                      dm.FormatScript(kHistoryScript, {Variant(PatientId), Variant(StayId), Variant(1)}),
                      true, true);
    HistoryRowChanged();
}

void Tfrm_QMpatient_VALYj_Edit::LoadBills() {
    TCoreDM& dm = CoreDM();
    dm.OpenSQLToTable(kbm_PatBill,
                      dm.FormatScript(kRefundableScript, {Variant(PatientId), Variant(StayId)}),
                      true, true);
}

// A new entry: the operator as collector and the server's time as the time of collection.
void Tfrm_QMpatient_VALYj_Edit::NewEntryRow() {
    // Any unposted row is cancelled first, so only one new row is ever pending.
    if (MyQuery.State() != DataSetState::Browse) MyQuery.Cancel();
    MyQuery.Append();
    MyQuery.FieldByName("BCE03").SetAsString(QMUserInfo::EmpName());
    MyQuery.FieldByName("VBL18").SetValue(Variant(CoreDM().ServerNow()));
}

void Tfrm_QMpatient_VALYj_Edit::ApplyDefaultPayment() {
    // The host's default wins; otherwise the row with ISDEF=1; otherwise the first method. Nothing
    // is written when MyQuery has neither a row nor an insert.
    std::string method = default_payment_;
    if (method.empty() && HasRecords(kbm_PayStyle)) {
        kbm_PayStyle.First();
        if (!kbm_PayStyle.Locate("ISDEF", Variant(1))) kbm_PayStyle.First();
        method = kbm_PayStyle.FieldByName("BBP02").AsString();
    }
    if (MyQuery.IsEmpty() && MyQuery.State() != DataSetState::Insert) return;
    if (MyQuery.State() == DataSetState::Browse) MyQuery.Edit();
    MyQuery.FieldByName("VBL14").SetAsString(method);
}

std::optional<std::string> Tfrm_QMpatient_VALYj_Edit::PaymentCode(const std::string& method) {
    if (method.empty() || !kbm_PayStyle.Active()) return std::nullopt;
    const Variant found = kbm_PayStyle.Lookup("BBP02", Variant(method), "AAO01");
    if (found.IsNull()) return std::nullopt;
    return found.AsText();
}

std::string Tfrm_QMpatient_VALYj_Edit::PaymentText() const {
    if (MyQuery.IsEmpty() && MyQuery.State() != DataSetState::Insert) return {};
    return MyQuery.FieldByName("VBL14").AsString();
}

// Unit, bank and account belong to collection-type payments only.
void Tfrm_QMpatient_VALYj_Edit::ApplyPaymentLayout() {
    const std::optional<std::string> code = PaymentCode(PaymentText());
    // Requires the code to be exactly "02", unlike the prefix test in ChooseSpecialMethods. An
    // unknown or empty method hides all six controls.
    const bool collection = code && *code == "02";
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             bde_com, lbl_Company, lcb_Bank, lbl_Bank, cte_Account, lbl_Account})
        c->SetVisible(collection);
}

void Tfrm_QMpatient_VALYj_Edit::PaymentChanged() {
    if (setting_up_) return;
    ApplyPaymentLayout();
}

void Tfrm_QMpatient_VALYj_Edit::ShowPatientName() {
    cbe_Name->SetEditValue(HasRecords(kbm_PatInfo) ? kbm_PatInfo.FieldByName("VAA05").Value()
                                                   : Variant());
}

void Tfrm_QMpatient_VALYj_Edit::EnableEntry(bool enabled) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             cbe_Name, cte_JinE, lcb_PayStyle, bde_com, lcb_Bank, cte_Account, cde_Time, cte_Memo})
        c->SetEnabled(enabled);
}

int32_t Tfrm_QMpatient_VALYj_Edit::PatInfoInteger(const char* field) const {
    // Both helpers return 0 or an empty string when no patient row is loaded.
    return HasRecords(kbm_PatInfo) ? CurrentInteger(kbm_PatInfo, field) : 0;
}

std::string Tfrm_QMpatient_VALYj_Edit::PatInfoText(const char* field) const {
    return HasRecords(kbm_PatInfo) ? CurrentText(kbm_PatInfo, field) : std::string();
}

// ---- Choosing the patient

void Tfrm_QMpatient_VALYj_Edit::NameKeyDown(ui::Key& key) {
    if (key != ui::keys::Return) return;
    key = 0;
    if (Trim(cbe_Name->Text()).empty())
        SelectNext(cbe_Name, true, true);
    else
        PickPatient();
}

void Tfrm_QMpatient_VALYj_Edit::PickPatient() {
    const std::string search(Trim(cbe_Name->Text()));
    // Patient 0: every stay in hospital, narrowed by the lookup window to the typed text.
    if (!DataPicker().Pick(cbe_Name, kPatientPicker, "", Variant(), {Variant(0)}, {}, "",
                           kPatientPickMode, search))
        return;
    // The in-hospital pick supplies VAE01 as the stay and the outpatient pick VAC01. Only the
    // in-hospital path reloads the bills.
    PatientChosen(PickedInteger("VAA01"), PickedInteger("VAE01"), kPatientScript, true);
}

void Tfrm_QMpatient_VALYj_Edit::PickOutpatient() {
    const std::string search(Trim(cbe_Name->Text()));
    if (!DataPicker().Pick(cbe_Name, kOutpatientPicker, "", Variant(), {}, {}, "",
                           kPatientPickMode, search))
        return;
    PatientChosen(PickedInteger("VAA01"), PickedInteger("VAC01"), kOutpatientScript, false);
}

void Tfrm_QMpatient_VALYj_Edit::PatientChosen(int32_t patient, int32_t stay, int32_t script_no,
                                              bool reload_bills) {
    PatientId = patient;
    StayId = stay;
    LoadPatientStatement(script_no);
    LoadPatient();
    LoadHistory();
    if (reload_bills) {
        // The collection time is reset to the server's time when a row can be edited. An empty,
        // browsing MyQuery is left alone.
        if (MyQuery.State() == DataSetState::Browse && !MyQuery.IsEmpty()) MyQuery.Edit();
        if (MyQuery.State() != DataSetState::Browse)
            MyQuery.FieldByName("VBL18").SetValue(Variant(CoreDM().ServerNow()));
        LoadBills();
    }
    ShowPatientName();
    SelectNext(cbe_Name, true, true);
}

void Tfrm_QMpatient_VALYj_Edit::PickCompany() {
    if (!DataPicker().PickSimple(bde_com, kCompanyPicker, kCompanyPickMode,
                                 std::string(Trim(bde_com->Text()))))
        return;
    const std::string unit = PickedText("BAQ03");
    // The unit is written into the row only when the row can be edited, but the editor shows it
    // either way.
    if (MyQuery.State() == DataSetState::Browse && !MyQuery.IsEmpty()) MyQuery.Edit();
    if (MyQuery.State() != DataSetState::Browse) MyQuery.FieldByName("BAQ03").SetAsString(unit);
    bde_com->SetEditValue(Variant(unit));
}

void Tfrm_QMpatient_VALYj_Edit::FindByMemberCard() {
    ComPtr<IQMIDCard> reader = QmApplication().GetIDCardReader();
    if (!reader) return;
    int32_t opened = 0, taken = 0, read = 0, patient = 0;
    // Each reader step goes through CheckHostCall except ReadCard. There, a failure or any result
    // other than 1 returns silently, as does a patient id below 1.
    CheckHostCall(reader->OpenDevice("VBU_Card", opened), reader.Get());
    CheckHostCall(reader->SendCommand(".AppMode=9", taken), reader.Get());
    if (Failed(reader->ReadCard(-1, read)) || read != 1) return;
    CheckHostCall(reader->GetPatientId(patient), reader.Get());
    if (patient < 1) return;
    TCoreDM& dm = CoreDM();
    Query& shared = dm.queDataSet1();
    dm.RunScript(shared, kMemberStayScript, {Variant(patient)}, 1);
    if (shared.IsEmpty()) {
        MsgBox("当前病人没有入院记录。", "提示", ui::mb::IconInformation);
        return;
    }
    const int32_t stay = IntegerOfText(shared.FieldByName("VAE01").AsText());
    // The stay comes from the member-stay script rather than the card, and the form then moves on
    // to the amount.
    PatientChosen(IntegerOfText(shared.FieldByName("VAA01").AsText()), stay, kPatientScript, true);
    FocusControl(cte_JinE);
}

}  // namespace qm
