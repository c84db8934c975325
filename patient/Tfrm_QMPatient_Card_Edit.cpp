/*
 * Issues a patient card (发卡, 补卡 or 换卡), returns one, or shows one read-only, depending on Mode.
 * When an issue opens, the rows get defaults: the current time, the current employee, the card fee
 * from script 1444, and cash or account charging from a user parameter. A return or a view instead
 * loads the patient's card from script 1446. 确定 commits the open cell, checks the patient, card
 * number and password, runs the issue or return procedure, and closes with OK. Any cell edit
 * clears the flashing frame left by the last failed check.
 */
#include <memory>
#include <vector>

#include "data/TCoreDM.h"
#include "data/TQMDataPicker.h"
#include "frame/QMUserInfo.h"
#include "frame/TQmApplication.h"
#include "patient/Tfrm_QMpatient_Card.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"
#include "platform/toolkit/edit_properties.h"
#include "ui/MsgBox.h"
#include "ui/TAnimateControl.h"

namespace qm {
namespace {

constexpr int32_t kCardFeeScript = 1444;
constexpr int32_t kPatientCardScript = 1446;
constexpr int32_t kCardPatientPicker = 1443;
constexpr int32_t kCardPickerMode = 1572865;
// The dialog reads its charge setting under the admission list's program.
constexpr int32_t kCardAdmissionListCommand = 301;
constexpr int32_t kCardSettingProduct = 100;
constexpr int32_t kChargeOnAccountParameter = 102;
// These are the 收费 radio values, which are also passed to the issue procedure as AType.
constexpr int32_t kCashFee = 0;
constexpr int32_t kAccountFee = 1;

// The issue statement; Issue joins its three lines with line breaks and fills each parameter by
// name.
constexpr const char* kIssueLine1 =
    "Exec QMPatient_Card_Entry :CardNo,:CardZh,:Password,:FAB03,:VAA01,";
constexpr const char* kIssueLine2 =
    ":VAA07,:BDN01,:BBY01,:BBY25,:BCK01A,:BCK01B,:ACF01,:BCE01,:BCE02,";
constexpr const char* kIssueLine3 = ":BCE03,:AType";
constexpr const char* kReturnStatement = "Exec QMPatient_Card_Back :VAA01,:CardNo ";

// Reads a picker field as text. A failing host call is passed to CheckHostCall along with the
// field.
std::string CardFieldText(ComPtr<IQMField> field) {
    std::string text;
    CheckHostCall(field->GetAsString(text), field.Get());
    return text;
}

}  // namespace

Tfrm_QMPatient_Card_Edit::Tfrm_QMPatient_Card_Edit(ui::Component* owner) : TDForm(owner) {}

void Tfrm_QMPatient_Card_Edit::LoadDesign() {
    SetCaption("就诊卡发放");
    SetClientSize(360, 330);
    CreateRows();
    btn_OK = &ui::Button::Add(*this, {.name = "btn_OK",
                                      .caption = "确定",
                                      .is_default = true,
                                      .bounds = ui::Rect::FromSize(190, 295, 75, 25),
                                      .on_click = [this](ui::Control&) { Confirm(); }});
    btn_Cancel = &ui::Button::Add(*this, {.name = "btn_Cancel",
                                          .caption = "取消",
                                          .modal_result = ui::mr::Cancel,
                                          .cancel = true,
                                          .bounds = ui::Rect::FromSize(275, 295, 75, 25)});
    // Set before the window shows, because ReadChargeSetting reads its parameter under
    // ProgramNo().
    SetProgramNo(kCardAdmissionListCommand);
    OnShow = [this](ui::Form&) { Shown(); };
}

void Tfrm_QMPatient_Card_Edit::CreateRows() {
    cvg_Card = &Create<ui::VerticalGrid>("cvg_Card");
    cvg_Card->SetParent(this);
    cvg_Card->SetBounds(0, 0, 360, 285);
    cvg_Card->OptionsBehavior().always_show_editor = true;
    cvg_Card->OptionsBehavior().go_to_next_cell_on_enter = true;
    ui::VerticalGrid& g = *cvg_Card;

    col_BillNo = &g.AddEditorRow({.name = "col_BillNo", .caption = "单据号"});
    col_BillNo->Properties().SetReadOnly(true);
    col_Name = &g.AddEditorRow<ui::ButtonEditProperties>({.name = "col_Name", .caption = "姓名"});
    // The name row's button opens the patient picker.
    static_cast<ui::ButtonEditProperties&>(col_Name->Properties()).Buttons()[0].on_click =
        [this](ui::Component&) { PickPatient(); };
    col_Sex = &g.AddEditorRow({.name = "col_Sex", .caption = "性别", .editing = false});
    col_Money = &g.AddEditorRow<ui::CurrencyEditProperties>(
        {.name = "col_Money", .caption = "金额", .editing = false});
    col_Fee = &g.AddEditorRow<ui::RadioGroupProperties>({.name = "col_Fee", .caption = "收费"});
    auto& fee = static_cast<ui::RadioGroupProperties&>(col_Fee->Properties());
    fee.Items() = {{"现金", Variant(kCashFee)}, {"记帐", Variant(kAccountFee)}};
    col_Methods =
        &g.AddEditorRow<ui::ImageComboBoxProperties>({.name = "col_Methods", .caption = "方式"});
    auto& kinds = static_cast<ui::ImageComboBoxProperties&>(col_Methods->Properties());
    kinds.AddItem("发卡", Variant(kCardKindIssue));
    kinds.AddItem("补卡", Variant(kCardKindReplace));
    kinds.AddItem("换卡", Variant(kCardKindExchange));
    col_CardNo = &g.AddEditorRow(
        {.name = "col_CardNo", .caption = "卡号", .hint = "请将磁卡在读卡器上轻轻划过"});
    col_Password = &g.AddEditorRow({.name = "col_Password", .caption = "密码"});
    col_Password->Properties().SetPasswordChar('*');
    col_CheckPass = &g.AddEditorRow({.name = "col_CheckPass", .caption = "验证密码"});
    col_CheckPass->Properties().SetPasswordChar('*');
    col_Fkr = &g.AddEditorRow({.name = "col_Fkr", .caption = "发卡人"});
    col_FkDate =
        &g.AddEditorRow<ui::DateEditProperties>({.name = "col_FkDate", .caption = "发卡时间"});
    static_cast<ui::DateEditProperties&>(col_FkDate->Properties()).SetKind(ui::DateKind::DateTime);

    // Any edit ends the frame of a failed check.
    g.OnEditValueChanged = [this](ui::VerticalGrid&, ui::VerticalGridRow& row) {
        FlashFrame().SetActive(false);
        // The amount is recomputed on a kind change only when issuing; in return mode the grid has
        // already been made read-only.
        if (&row == col_Methods && Mode == kCardIssue) KindChanged();
    };
}

Variant Tfrm_QMPatient_Card_Edit::Value(const ui::VerticalGridRow* row) const {
    // Each row holds one value, which SetValue writes at record 0.
    return cvg_Card->CellValue(*row);
}

void Tfrm_QMPatient_Card_Edit::SetValue(ui::VerticalGridRow* row, const Variant& value) {
    cvg_Card->SetCellValue(*row, 0, value);
}

// ---- Showing

void Tfrm_QMPatient_Card_Edit::Shown() {
    FocusControl(cvg_Card);
    ReadChargeSetting();
    cvg_Card->FocusRow(col_BillNo);
    if (Mode == kCardIssue) {
        // Issue defaults: kind 发卡, the workstation's current time, the charge setting, the card
        // fee, and the current employee as issuer.
        SetValue(col_Methods, Variant(kCardKindIssue));
        SetValue(col_FkDate, Variant(CoreDM().WorkstationNow()));
        SetValue(col_Fee, Variant(charge_on_account_ ? kAccountFee : kCashFee));
        // CardFee also records the fee item that Issue later sends as BBY01.
        SetValue(col_Money, CardFee());
        SetValue(col_Fkr, Variant(QMUserInfo::EmpName()));
    } else if (Mode == kCardReturn) {
        // 退卡 is added only in return mode, before the card loads, so the kind row can show it.
        static_cast<ui::ImageComboBoxProperties&>(col_Methods->Properties())
            .AddItem("退卡", Variant(kCardKindReturn));
        LoadCard();
        SetValue(col_Methods, Variant(kCardKindReturn));
    } else {
        // Any other mode only displays the card, with no OK button and no editing.
        btn_OK->SetVisible(false);
        cvg_Card->OptionsData().editing = false;
        LoadCard();
    }
}

void Tfrm_QMPatient_Card_Edit::ReadChargeSetting() {
    CoreDM().LoadUserParameters(kbm_Parameters, kCardSettingProduct, ProgramNo(),
                                kChargeOnAccountParameter);
    kbm_Parameters.First();
    Field* value = kbm_Parameters.FindField("Value");
    // Account charging needs a first parameter row whose Value is exactly the text "True". An
    // empty table, a missing or null field, or any other text means cash.
    charge_on_account_ =
        !kbm_Parameters.IsEmpty() && value && !value->IsNull() && value->AsString() == "True";
}

Variant Tfrm_QMPatient_Card_Edit::CardFee() {
    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(true);
    query->SetSQL(dm.GetScript(kCardFeeScript));
    query->Open();
    // When there is no fee row, the amount is 0 and fee_item_ keeps its previous value.
    if (query->IsEmpty()) return Variant(0);
    fee_item_ = query->FieldByName("BBY01").AsInteger();
    return query->FieldByName("BBY25");
}

void Tfrm_QMPatient_Card_Edit::LoadCard() {
    SetCaption(Caption() + "——退卡");
    // Editing is switched off before the lookup, so the grid stays read-only even for a patient
    // without a card.
    cvg_Card->OptionsData().editing = false;
    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(true);
    query->SetSQL(dm.FormatScript(kPatientCardScript, {Variant(PatientId)}));
    query->Open();
    // If the patient has no card, the rows stay empty, and Checked then stops 确定 at the blank card
    // number.
    if (query->IsEmpty()) return;
    // The card record number, which Return sends as its CardNo.
    card_record_ = query->FieldByName("VBR01").AsText();
    SetValue(col_BillNo, query->FieldByName("VAI04"));
    SetValue(col_Name, query->FieldByName("VAA05"));
    SetValue(col_Sex, query->FieldByName("ABW02"));
    SetValue(col_Money, query->FieldByName("VAJ36"));
    SetValue(col_CardNo, query->FieldByName("VAA65"));
    SetValue(col_Fee,
             Variant(query->FieldByName("VAK01").AsInteger() <= 0 ? kAccountFee : kCashFee));
    SetValue(col_Fkr, query->FieldByName("BCE03D"));
    SetValue(col_FkDate, query->FieldByName("VBR05"));
}

// ---- Editing

void Tfrm_QMPatient_Card_Edit::KindChanged() {
    const Variant kind = Value(col_Methods);
    // 换卡 costs nothing. Every other kind fetches the fee again, which also refreshes fee_item_
    // whenever a fee row is found.
    SetValue(col_Money,
             !kind.IsNull() && kind.AsInteger() == kCardKindExchange ? Variant(0) : CardFee());
}

void Tfrm_QMPatient_Card_Edit::PickPatient() {
    TQMDataPicker& picker = DataPicker();
    // The text as the row shows it: what is being typed, else its value.
    const std::string typed = cvg_Card->FocusedRow() == col_Name
                                  ? cvg_Card->EditingText()
                                  : cvg_Card->CellDisplayText(*col_Name);
    // The picker starts from the trimmed text. The id, name and sex are taken over only when a
    // patient is actually picked.
    if (picker.PickSimple(cvg_Card, kCardPatientPicker, kCardPickerMode,
                          std::string(Trim(typed)))) {
        int64_t id = 0;
        // A VAA01 that does not parse sets PatientId to 0, which Checked then refuses as no
        // patient.
        PatientId = TryParseInteger(Trim(CardFieldText(picker.Field("VAA01"))), id)
                        ? static_cast<int32_t>(id)
                        : 0;
        SetValue(col_Name, Variant(CardFieldText(picker.Field("VAA05"))));
        SetValue(col_Sex, Variant(CardFieldText(picker.Field("ABW02"))));
    }
    FocusControl(cvg_Card);
    // Focus moves on to 收费 whether or not a patient was picked.
    cvg_Card->FocusRow(col_Fee);
}

// ---- 确定

void Tfrm_QMPatient_Card_Edit::Confirm() {
    FlashFrame().SetActive(false);
    // Focusing the first row ends the open cell edit; an entry the row refuses stops here.
    if (!cvg_Card->FocusRow(col_BillNo)) return;
    if (!Checked()) return;
    if (Mode == kCardIssue)
        Issue();
    else if (Mode == kCardReturn)
        Return();
    // The window closes with OK once the statement has run, even when it failed, because
    // RunCardStatement shows the error and does not rethrow it.
    SetModalResult(ui::mr::Ok);
}

bool Tfrm_QMPatient_Card_Edit::Checked() {
    // The checks run in row order and stop at the first failure: missing patient first, then a
    // blank card number, then differing passwords.
    failed_row_ = nullptr;
    if (PatientId == 0) {
        Refuse(col_Name, "病人不能为空.");
        return false;
    }
    if (Trim(cvg_Card->CellDisplayText(*col_CardNo)).empty()) {
        Refuse(col_CardNo, "卡号不能为空.");
        return false;
    }
    // Compared as values: no password and no confirmation are equal.
    const Variant password = Value(col_Password), confirmation = Value(col_CheckPass);
    const std::string typed = password.IsNull() ? "" : password.AsText();
    const std::string repeated = confirmation.IsNull() ? "" : confirmation.AsText();
    if (typed != repeated) {
        Refuse(col_Password, "两次输入密码不相同，请检查.");
        return false;
    }
    return true;
}

void Tfrm_QMPatient_Card_Edit::Refuse(ui::VerticalGridRow* row, const char* text) {
    // failed_row_ remembers the refused row, and its cell keeps flashing until the next edit or 确定
    // turns the frame off.
    failed_row_ = row;
    cvg_Card->FocusRow(row);
    FlashFrame().FlashCell(*cvg_Card, *row);
    FocusControl(cvg_Card);
    MsgBox(text, ui::mb::IconWarning);
}

void Tfrm_QMPatient_Card_Edit::Issue() {
    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(true);
    query->SetSQL(std::string(kIssueLine1) + "\r\n" + kIssueLine2 + "\r\n" + kIssueLine3);
    // The card number as displayed is sent three times, as CardNo, CardZh and FAB03.
    const Variant number(cvg_Card->CellDisplayText(*col_CardNo));
    const Variant password = Value(col_Password);
    const Variant amount = Value(col_Money);
    query->ParamByName("CardNo").SetValue(number);
    query->ParamByName("CardZh").SetValue(number);
    query->ParamByName("Password").SetValue(Variant(password.IsNull() ? "" : password.AsText()));
    query->ParamByName("FAB03").SetValue(number);
    query->ParamByName("VAA01").SetValue(Variant(PatientId));
    query->ParamByName("VAA07").SetValue(Variant(VisitId));
    query->ParamByName("BDN01").SetValue(Variant(BDN01));
    query->ParamByName("BBY01").SetValue(Variant(fee_item_));
    // The amount is sent as text with two decimals; if there is no amount, "0.00" is sent.
    query->ParamByName("BBY25").SetValue(
        Variant(amount.IsNull() ? std::string("0.00") : amount.AsCurrency().FixedText(2)));
    // The current user's department is sent for both BCK01A and BCK01B.
    query->ParamByName("BCK01A").SetValue(Variant(QMUserInfo::DeptId()));
    query->ParamByName("BCK01B").SetValue(Variant(QMUserInfo::DeptId()));
    query->ParamByName("ACF01").SetValue(Variant(ACF01));
    query->ParamByName("BCE01").SetValue(Variant(QMUserInfo::Empid()));
    query->ParamByName("BCE02").SetValue(Variant(QMUserInfo::EmpNo()));
    query->ParamByName("BCE03").SetValue(Variant(QMUserInfo::EmpName()));
    const Variant fee = Value(col_Fee);
    // If no 收费 option is chosen, the charge counts as cash.
    query->ParamByName("AType").SetValue(Variant(fee.IsNull() ? kCashFee : fee.AsInteger()));
    RunCardStatement(*query);
}

void Tfrm_QMPatient_Card_Edit::Return() {
    std::unique_ptr<Query> query = CoreDM().NewQuery(true);
    query->SetSQL(kReturnStatement);
    query->ParamByName("VAA01").SetValue(Variant(PatientId));
    // The card record number read by LoadCard goes as CardNo, not the card number displayed.
    query->ParamByName("CardNo").SetValue(Variant(card_record_));
    RunCardStatement(*query);
}

// Run directly rather than by the standard run: that one writes the statement with its values
// into the log, and the issue carries the card's password.
void Tfrm_QMPatient_Card_Edit::RunCardStatement(Query& query) {
    try {
        query.ExecSQL();
        MsgBox("操作成功.", ui::mb::IconInformation);
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        CoreDM().RollbackPending();
        MsgBox(e.what(), "提示", ui::mb::IconError);
    }
}

// Opens the dialog for one patient with ACF01 and the visit set to 0; the window is freed when its
// modal loop ends.
ui::ModalResult OpenCardDialog(int32_t mode, int32_t patient_id) {
    std::unique_ptr<Tfrm_QMPatient_Card_Edit> window(
        &ui::Form::Make<Tfrm_QMPatient_Card_Edit>(nullptr));
    window->Mode = mode;
    window->ACF01 = 0;
    window->VisitId = 0;
    window->PatientId = patient_id;
    return window->ShowModal();
}

}  // namespace qm
