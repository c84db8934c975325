#include "admission/Tfrm_SetParameters.h"

#include <optional>

#include "data/TCoreDM.h"
#include "frame/TQmApplication.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"
#include "ui/MsgBox.h"

namespace qm {
namespace {

constexpr int32_t kAdmissionListCommand = 301;
constexpr int32_t kPatientProduct = 100;
// The outpatient module and its outpatient-number length: an inpatient number of the same
// length could not be told from an outpatient number.
constexpr int32_t kOutpatientProgram = 103005;
constexpr int32_t kOutpatientNumberLength = 40;
constexpr int kMaxNumberLength = 20;
constexpr int kDefaultNumberLength = 6;

// 入院首页 after a new admission.
constexpr int32_t kFrontSheetDefault = 1;  // 自动打印

constexpr const char* kCheckTitle = "提示";

// A number length as the prefix checks count it: 1 when the text is no number.
int32_t LengthOf(const ui::SpinEdit& editor) { return IntegerOfText(editor.Text(), 1); }

// What a choice editor stores: its value as text, empty when it has none.
std::string StoredText(const ui::Editor& editor) {
    return editor.EditValue().IsNull() ? std::string() : editor.EditValue().AsText();
}

}  // namespace

// ---- Creation

void Tfrm_SetParameters::LoadDesign() {
    SetCaption("参数设置");
    SetClientSize(470, 460);

    pc_Parameters = &Create<ui::PageControl>("pc_Parameters");
    pc_Parameters->SetParent(this);
    pc_Parameters->SetBounds(8, 8, 454, 402);
    ts_Page1 = &pc_Parameters->AddPage({.name = "ts_Page1", .caption = "参数设置一"});
    ts_Page2 = &pc_Parameters->AddPage({.name = "ts_Page2", .caption = "参数设置二"});
    CreatePageOne();
    CreatePageTwo();

    const int button_top = ClientHeight() - 42 + 9;
    btn_OK = &ui::Button::Add(*this, {.name = "btn_OK",
                                      .caption = "确定",
                                      .bounds = ui::Rect::FromSize(298, button_top, 75, 25),
                                      .on_click = [this](ui::Control&) { Confirm(); }});
    btn_Cancel = &ui::Button::Add(*this, {.name = "btn_Cancel",
                                          .caption = "取消",
                                          .modal_result = ui::mr::Cancel,
                                          .cancel = true,
                                          .bounds = ui::Rect::FromSize(384, button_top, 75, 25)});

    SetProgramNo(kAdmissionListCommand);
    OnShow = [this](ui::Form&) { Showing(); };
}

ui::CheckBox& Tfrm_SetParameters::AddCheckBox(ui::WinControl& parent, const char* name,
                                              const char* caption, int top) {
    auto& box = ui::AddEditor<ui::CheckBox>(
        parent, {.name = name, .bounds = ui::Rect::FromSize(12, top, 420, 21), .caption = caption});
    // A setting not stored yet shows neither checked nor cleared.
    box.Properties().SetValues(Variant("1"), Variant("0"));
    box.Properties().SetGrayedWithoutValue(true);
    box.Properties().SetImmediatePost(true);
    return box;
}

void Tfrm_SetParameters::CreatePageOne() {
    ui::TabSheet& page = *ts_Page1;
    chk_CardFee = &AddCheckBox(page, "chk_CardFee", "就诊卡费用以记账方式收取", 10);
    chk_CardFee->Properties().SetValues(Variant("True"), Variant("False"));
    chk_CardFee->Properties().SetGrayedWithoutValue(false);
    chk_CardFee->SetEditValue(Variant("False"));

    rg_FrontSheet =
        &ui::AddEditor<ui::RadioGroup>(page, {.name = "rg_FrontSheet",
                                              .bounds = ui::Rect::FromSize(12, 34, 420, 42),
                                              .caption = "入院首页"});
    rg_FrontSheet->Properties().Items() = {
        {"不打印", Variant(0)}, {"自动打印", Variant(1)}, {"选择是否打印", Variant(2)}};
    rg_FrontSheet->SetEditValue(Variant(kFrontSheetDefault));

    chk_ManualNumber = &AddCheckBox(page, "chk_ManualNumber", "允许手工输入住院号", 82);
    chk_CursorRequired =
        &AddCheckBox(page, "chk_CursorRequired", "入院登记时，光标经过必输项", 104);

    // A rule of number length and prefix: the group of the inpatient number and the group of
    // the outpatient-observation number are laid out alike.
    struct RuleEditors {
        ui::GroupBox* group;
        ui::SpinEdit* length;
        ui::TextEdit* prefix;
    };
    auto add_rule = [&page, this](const char* group_name, const char* caption, const char* length,
                                  const char* prefix, int top) {
        auto& group = Create<ui::GroupBox>(group_name);
        group.SetParent(&page);
        group.SetCaption(caption);
        group.SetBounds(12, top, 420, 50);
        auto& length_label = Create<ui::Label>(std::string("lbl_") + length);
        length_label.SetParent(&group);
        length_label.SetCaption("号码长度");
        length_label.SetBounds(12, 22, 52, 13);
        auto& spin = ui::AddEditor<ui::SpinEdit>(
            group, {.name = length, .bounds = ui::Rect::FromSize(70, 18, 60, 21)});
        spin.Properties().SetRange(kDefaultNumberLength, kMaxNumberLength);
        spin.SetEditValue(Variant(kDefaultNumberLength));
        length_label.SetFocusControl(&spin);
        auto& prefix_label = Create<ui::Label>(std::string("lbl_") + prefix);
        prefix_label.SetParent(&group);
        prefix_label.SetCaption("前缀");
        prefix_label.SetBounds(150, 22, 28, 13);
        auto& text = ui::AddEditor<ui::TextEdit>(
            group, {.name = prefix, .bounds = ui::Rect::FromSize(184, 18, 120, 21)});
        prefix_label.SetFocusControl(&text);
        return RuleEditors{&group, &spin, &text};
    };

    RuleEditors number =
        add_rule("gb_NumberRule", "住院号生成规则", "se_NumberLength", "edt_NumberPrefix", 128);
    gb_NumberRule = number.group;
    se_NumberLength = number.length;
    edt_NumberPrefix = number.prefix;
    edt_NumberPrefix->OnExit = [this](ui::WinControl&) { NumberPrefixLeft(); };

    chk_CustomDiagnoses = &AddCheckBox(page, "chk_CustomDiagnoses", "只允许输入自定义诊断", 182);

    // The credit ratio of insured patients is kept with the settings but edited elsewhere.
    gb_CreditRatio = &Create<ui::GroupBox>("gb_CreditRatio");
    gb_CreditRatio->SetParent(&page);
    gb_CreditRatio->SetCaption("医保病人信用额度比例系数");
    gb_CreditRatio->SetBounds(12, 182, 420, 50);
    gb_CreditRatio->SetVisible(false);
    auto& ratio_label = Create<ui::Label>("lbl_CreditRatio");
    ratio_label.SetParent(gb_CreditRatio);
    ratio_label.SetCaption("比例系数");
    ratio_label.SetBounds(12, 22, 52, 13);
    edt_CreditRatio = &ui::AddEditor<ui::TextEdit>(
        *gb_CreditRatio, {.name = "edt_CreditRatio", .bounds = ui::Rect::FromSize(70, 18, 60, 21)});
    edt_CreditRatio->SetEditValue(Variant("1"));
    auto& formula = Create<ui::Label>("lbl_CreditFormula");
    formula.SetParent(gb_CreditRatio);
    formula.SetCaption("信用额度=比例系数*押金总额");
    formula.SetBounds(150, 22, 200, 13);

    chk_BirthFromAge = &AddCheckBox(page, "chk_BirthFromAge", "根据年龄计算出生日期", 204);
    chk_CertificateRequired =
        &AddCheckBox(page, "chk_CertificateRequired", "病人入院必须有住院证", 226);
    chk_ObservationNumbers =
        &AddCheckBox(page, "chk_ObservationNumbers", "门诊留观住院号独立", 248);

    RuleEditors observation = add_rule("gb_ObservationRule", "门诊留观住院号生成规则",
                                       "se_ObservationLength", "edt_ObservationPrefix", 272);
    gb_ObservationRule = observation.group;
    se_ObservationLength = observation.length;
    edt_ObservationPrefix = observation.prefix;
    edt_ObservationPrefix->OnExit = [this](ui::WinControl&) { ObservationPrefixLeft(); };

    chk_ObservationSettings =
        &AddCheckBox(page, "chk_ObservationSettings", "门诊留观界面参数单独设置", 326);
    chk_ClassCredit = &AddCheckBox(page, "chk_ClassCredit", "病人类别变动时自动计算信用额度", 348);
}

void Tfrm_SetParameters::CreatePageTwo() {
    ui::TabSheet& page = *ts_Page2;
    chk_DepositPrompt = &AddCheckBox(page, "chk_DepositPrompt", "新增入院登记时提示交预交款", 10);
    chk_GuarantorPassword =
        &AddCheckBox(page, "chk_GuarantorPassword", "调整报警值时，输入担保人验证业务密码", 32);
    chk_ManualObservationNumber =
        &AddCheckBox(page, "chk_ManualObservationNumber", "允许手工输入门诊留观住院号", 54);
    chk_AddressDefaults =
        &AddCheckBox(page, "chk_AddressDefaults", "现住址默认值取病案设置默认值", 76);
    chk_SaveCardPhoto =
        &AddCheckBox(page, "chk_SaveCardPhoto", "身份证刷卡时自动保存身份证照片", 98);

    // A change of any of these switches applies the observation rule again.
    for (ui::CheckBox* box : {chk_ObservationNumbers, chk_ObservationSettings, chk_ClassCredit,
                              chk_DepositPrompt, chk_GuarantorPassword})
        box->Properties().OnChange = [this](ui::Component&) { ApplyObservationRule(); };
}

// ---- Showing

void Tfrm_SetParameters::Showing() {
    pc_Parameters->SetActivePage(ts_Page1);
    LoadSettings();
    ApplyObservationRule();
}

std::optional<std::string> Tfrm_SetParameters::LoadRow(int32_t program_no, int32_t param_no) {
    CoreDM().LoadUserParameters(kbm_Pub, kPatientProduct, program_no, param_no);
    if (!kbm_Pub.Active() || kbm_Pub.IsEmpty()) return std::nullopt;
    const Field& value = kbm_Pub.FieldByName("Value");
    return value.IsNull() ? std::string() : value.AsString();
}

int32_t Tfrm_SetParameters::ReadInteger(int32_t param_no) {
    std::string value;
    QmApplication().ReadParameter(kPatientProduct, ProgramNo(), param_no, 1, value);
    return IntegerOfText(value, 0);
}

void Tfrm_SetParameters::LoadSettings() {
    auto stored = [this](int32_t param_no) { return LoadRow(ProgramNo(), param_no); };
    // The text, empty when the parameter is not stored: a check box then shows no value.
    auto load_text = [&](int32_t param_no, ui::Editor& editor) {
        editor.SetEditValue(Variant(stored(param_no).value_or("")));
    };
    // The text when the parameter is stored; the editor's default otherwise.
    auto load_stored = [&](int32_t param_no, ui::Editor& editor) {
        if (std::optional<std::string> text = stored(param_no)) editor.SetEditValue(Variant(*text));
    };
    auto load_integer = [&](int32_t param_no, ui::Editor& editor, int32_t fallback) {
        editor.SetEditValue(Variant(IntegerOfText(stored(param_no).value_or(""), fallback)));
    };

    chk_CardFee->SetEditValue(Variant(stored(102) == "True" ? "True" : "False"));
    load_integer(105, *rg_FrontSheet, kFrontSheetDefault);
    load_text(107, *chk_ManualNumber);
    load_text(108, *chk_CursorRequired);
    load_stored(109, *se_NumberLength);
    load_stored(110, *edt_NumberPrefix);
    load_integer(112, *chk_CustomDiagnoses, 0);
    load_stored(113, *edt_CreditRatio);
    load_text(114, *chk_BirthFromAge);
    load_integer(116, *chk_CertificateRequired, 0);
    load_integer(117, *chk_ObservationNumbers, 0);
    // While observation stays are numbered with the inpatients, their rule shows its defaults.
    if (chk_ObservationNumbers->State() == ui::CheckState::Checked) {
        load_stored(118, *se_ObservationLength);
        load_stored(119, *edt_ObservationPrefix);
    }

    struct Scoped {
        int32_t param_no;
        ui::CheckBox* box;
    };
    for (const Scoped& s : {Scoped{121, chk_ObservationSettings}, Scoped{123, chk_ClassCredit},
                            Scoped{122, chk_DepositPrompt}, Scoped{126, chk_GuarantorPassword},
                            Scoped{129, chk_ManualObservationNumber},
                            Scoped{130, chk_AddressDefaults}, Scoped{131, chk_SaveCardPhoto}})
        s.box->SetEditValue(Variant(ReadInteger(s.param_no)));
}

void Tfrm_SetParameters::ApplyObservationRule() {
    gb_ObservationRule->SetEnabled(chk_ObservationNumbers->State() == ui::CheckState::Checked);
}

// ---- Leaving the prefix editors

// Pressing 取消 must not be held up by a prefix about to be thrown away.
bool Tfrm_SetParameters::FocusGoingToCancel() const { return FocusDestination() == btn_Cancel; }

// The prefix must leave room for the serial number within the number's length.
void Tfrm_SetParameters::NumberPrefixLeft() {
    if (FocusGoingToCancel()) return;
    if (static_cast<int64_t>(CharCount(edt_NumberPrefix->Text())) < LengthOf(*se_NumberLength))
        return;
    MsgBox("住院号前缀长度不能大于或者等于住院号总长度。", kCheckTitle, ui::mb::IconError);
    FocusControl(edt_NumberPrefix);
}

void Tfrm_SetParameters::ObservationPrefixLeft() {
    if (FocusGoingToCancel()) return;
    if (static_cast<int64_t>(CharCount(edt_ObservationPrefix->Text())) <
        LengthOf(*se_ObservationLength))
        return;
    MsgBox("门诊留观住院号前缀长度不能大于或者等于门诊留观住院号总长度。", kCheckTitle,
           ui::mb::IconError);
    FocusControl(se_ObservationLength);
}

// ---- 确定

void Tfrm_SetParameters::Confirm() {
    try {
        CheckNumberLength();
        StoreSettings();
    } catch (const Error& e) {
        // A refused check, or a store that failed: what was stored before it stays stored,
        // and the dialog stays open for another try.
        MsgBox(e.Message(), kCheckTitle, ui::mb::IconError);
        return;
    }
    MsgBox("保存参数成功！", ui::mb::IconInformation);
    SetModalResult(ui::mr::Ok);
}

void Tfrm_SetParameters::CheckNumberLength() {
    const std::string outpatient_length =
        LoadRow(kOutpatientProgram, kOutpatientNumberLength).value_or("");
    const std::string length = se_NumberLength->Text();
    if (IntegerOfText(length, 0) > kMaxNumberLength) {
        FocusOnPage(*se_NumberLength);
        throw Error("住院号长度不能超过20位.");
    }
    if (length == outpatient_length) {
        FocusOnPage(*se_NumberLength);
        throw Error("住院号长度不能与门诊号长度相同.");
    }
}

// The length editor lies on the first page; the user may be looking at the second.
void Tfrm_SetParameters::FocusOnPage(ui::WinControl& control) {
    pc_Parameters->SetActivePage(ts_Page1);
    FocusControl(&control);
}

void Tfrm_SetParameters::StoreSettings() {
    // Choices the user made are values by now; the check boxes post theirs at once.
    rg_FrontSheet->ValidateEdit(true);
    const std::string card_fee = StoredText(*chk_CardFee);
    struct Setting {
        int32_t param_no;
        const char* name;
        int32_t privilege;
        std::string value;
    };
    const Setting settings[] = {
        // 101 and 103 are read by other modules of the hospital system: the guarantor
        // information has no setting here, and 先选科室 goes with the card-fee setting.
        {101, "病人担保信息", 0, ""},
        {102, "就诊卡费用", 1, card_fee},
        {103, "先选科室", 0, card_fee},
        {105, "首页打印", 1, StoredText(*rg_FrontSheet)},
        {107, "允许手工输入住院号", 0, StoredText(*chk_ManualNumber)},
        {108, "入院登记时，光标经过必输项", 1, StoredText(*chk_CursorRequired)},
        {109, "住院号长度", 0, se_NumberLength->Text()},
        {110, "住院号前缀", 0, edt_NumberPrefix->Text()},
        {112, "只允许输入自定义诊断", 1, StoredText(*chk_CustomDiagnoses)},
        {113, "医保病人比例系数", 0, edt_CreditRatio->Text()},
        {114, "根据年龄计算出生日期", 0, StoredText(*chk_BirthFromAge)},
        {116, "病人入院必须有住院证", 0, StoredText(*chk_CertificateRequired)},
        {117, "门诊留观病人住院号独立编码", 0, StoredText(*chk_ObservationNumbers)},
        // The observation rule is stored as the editors show it, also while it is off.
        {118, "门诊留观病人住院号长度", 0, se_ObservationLength->Text()},
        {119, "门诊留观病人住院号规则", 0, edt_ObservationPrefix->Text()},
        {121, "门诊留观参数界面单独设置", 0, StoredText(*chk_ObservationSettings)},
        {122, "新增入院登记记录时提示是否预交款操作", 0, StoredText(*chk_DepositPrompt)},
        {123, "病人类别变动时自动计算信用额度", 0, StoredText(*chk_ClassCredit)},
        {126, "调整报警值时，输入担保人验证业务密码", 0, StoredText(*chk_GuarantorPassword)},
        {129, "允许手工输入门诊留观住院号", 0, StoredText(*chk_ManualObservationNumber)},
        {130, "现住址取病案设置默认值", 0, StoredText(*chk_AddressDefaults)},
        {131, "身份证刷卡时自动保存身份证照片", 0, StoredText(*chk_SaveCardPhoto)},
    };
    TCoreDM& dm = CoreDM();
    for (const Setting& s : settings)
        dm.SaveUserParameter(kPatientProduct, ProgramNo(), s.param_no, s.privilege, 0, s.name,
                             s.value, s.name);
}

}  // namespace qm
