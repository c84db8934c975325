/*
 * Adjusts one stay's alarm value, credit limit, guarantor, guaranteed amount and limit on total
 * charges, with the old values shown read-only above the editable new ones. When shown, Load fills
 * both old and new rows from one script, ApplyRights locks the alarm and credit rows the user may
 * not change, and ReadSettings reads the insurance coefficient and whether a picked guarantor
 * needs a business password. While editing, leaving the credit or 差额 row recomputes the other, and
 * a guaranteed amount adds the database's credit for it. Ok posts the edit and may ask about the
 * credit. DoClose then records the change through a stored procedure and keeps the new change's
 * id.
 */
#include "deposit/Tfrm_QMPatient_ModiBjz.h"

#include <memory>

#include "data/TCoreDM.h"
#include "data/TQMDataPicker.h"
#include "data/TQMPrivileges.h"
#include "frame/QMUserInfo.h"
#include "frame/TQmApplication.h"
#include "platform/db/query.h"
#include "platform/memtable/current_record.h"
#include "platform/memtable/memtable.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/sql_text.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"
#include "ui/MsgBox.h"

namespace qm {
namespace {

constexpr int32_t kCreditScript = 4199;
constexpr int32_t kStaffCodeScript = 16733;
constexpr int32_t kStaffPicker = 1014;
constexpr int32_t kStaffPickMode = 589825;
constexpr int32_t kCreditRightsProgram = 301;
constexpr int32_t kCreditProduct = 100;
constexpr int32_t kCreditSettings = 104004;
constexpr int32_t kCoefficientParameter = 113;
constexpr int32_t kVerifyGuarantorParameter = 126;
constexpr int32_t kAccountKind = 2;  // a stay's account
constexpr const char* kAlarmRight = "Action_BjZ";
constexpr const char* kCreditRight = "Action_Xyed";
// An optional minus sign, digits and an optional fraction, so "-12.50" and "300" are accepted.
constexpr const char* kMoneyMask = R"((-?\d+)(\.\d+)?)";
// The %g places take doubles, %s takes the category name already quoted as an SQL literal, and the
// two %d take integers.
constexpr const char* kCreditLimitStatement = "SELECT dbo.[GetCreditLimit](%g , %g , %s ,%d , %d)";
// Record joins these lines with CRLF. The third line continues the Exec's parameter list, and the
// last one returns the output id as column "id".
constexpr const char* kRecordLines[] = {
    "Declare @VBW01 int ",
    ("Exec QMpatient_BEP1_Update @VBW01 out,:VAA01, :VAA07 ,:ACF01 ,:BEP05A,:BEP06A,:BEP05B,"
     ":BEP06B,:BCE03 ,:VBW10 , :VBW14 , :BEP07A , :BEP07B"),
    ",:VAA54A , :VAA54B",
    "select @VBW01 id ",
};

// A "name=value" line of the host's command text; empty when absent.
std::string CreditCommandValue(const std::string& text, std::string_view name) {
    // The first line whose name before '=' matches (SameText, after trimming) wins; " VAA01 = 12 "
    // gives "12".
    for (const std::string& line : SplitString(text, '\n')) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos && SameText(Trim(std::string_view(line).substr(0, eq)), name))
            return std::string(Trim(std::string_view(line).substr(eq + 1)));
    }
    return {};
}

}  // namespace

Tfrm_QMPatient_ModiBjz::Tfrm_QMPatient_ModiBjz(ui::Component* owner) : TDForm(owner) {}

Tfrm_QMPatient_ModiBjz::~Tfrm_QMPatient_ModiBjz() = default;

void Tfrm_QMPatient_ModiBjz::SetCommandParam(const std::string& text) {
    PatientId = IntegerOfText(CreditCommandValue(text, "VAA01"));
    StayId = IntegerOfText(CreditCommandValue(text, "VAA07"));
}

// ---- Controls

void Tfrm_QMPatient_ModiBjz::LoadDesign() {
    CreateControls();
    // F5 and F6 reach the window itself only when no control has the focus.
    SetKeyPreview(true);
    // Setting key to 0 keeps F5 or F6 from being handled again after Ok or Cancel has run.
    OnKeyDown = [this](ui::WinControl&, ui::Key& key, ui::ShiftState) {
        if (ActiveControl() != nullptr) return;
        if (key == ui::keys::F5) {
            key = 0;
            Ok();
        } else if (key == ui::keys::F6) {
            key = 0;
            Cancel();
        }
    };
}

void Tfrm_QMPatient_ModiBjz::CreateControls() {
    SetCaption("调整报警值");
    constexpr int kWidth = 360, kGridHeight = 400, kButtonsHeight = 42;
    // The window is 458 pixels high: 400 for the grid, 42 for the buttons and 16 of margin.
    SetClientSize(kWidth, kGridHeight + kButtonsHeight + 16);

    cvg_Bjz = &Create<ui::VerticalGrid>("cvg_Bjz");
    cvg_Bjz->SetParent(this);
    cvg_Bjz->SetBounds(8, 8, kWidth - 16, kGridHeight);
    cvg_Bjz->SetRowHeaderWidth(120);
    cvg_Bjz->OptionsBehavior().go_to_next_cell_on_enter = true;
    cvg_Bjz->OptionsBehavior().go_to_next_cell_on_tab = true;

    auto category = [this](const char* name, const char* caption) {
        return &cvg_Bjz->AddCategory({.name = name, .caption = caption});
    };
    // Rows for old values are read-only and skipped by Tab.
    auto shown = [this](ui::VerticalGridRow* parent, const char* name, const char* caption) {
        ui::VerticalGridRow& row = cvg_Bjz->AddEditorRow(
            {.name = name, .caption = caption, .parent = parent, .tab_stop = false});
        row.Properties().SetReadOnly(true);
        return &row;
    };
    auto number = [this](ui::VerticalGridRow* parent, const char* name, const char* caption) {
        ui::VerticalGridRow& row = cvg_Bjz->AddEditorRow<ui::MaskEditProperties>(
            {.name = name, .caption = caption, .parent = parent});
        static_cast<ui::MaskEditProperties&>(row.Properties()).SetEditMask(kMoneyMask);
        return &row;
    };

    cat_Member = category("cat_Member", "会员信息");
    col_VCB04 = shown(cat_Member, "col_VCB04", "会员卡");
    col_VBU14 = shown(cat_Member, "col_VBU14", "基本余额");
    cat_Old = category("cat_Old", "原报警值");
    col_VBM05 = shown(cat_Old, "col_VBM05", "费用总额");
    col_BEP05 = shown(cat_Old, "col_BEP05", "报警值");
    col_BEP06 = shown(cat_Old, "col_BEP06", "信用额度");
    col_VBM04 = shown(cat_Old, "col_VBM04", "押金总额");
    col_VAA53 = shown(cat_Old, "col_VAA53", "担保人");
    col_VAA54 = shown(cat_Old, "col_VAA54", "担保额度");
    col_BEP07 = shown(cat_Old, "col_BEP07", "限制费用总额");
    cat_New = category("cat_New", "新报警值");
    col_BEP05B = number(cat_New, "col_BEP05B", "报警值");
    col_BEP06B = number(cat_New, "col_BEP06B", "信用额度");
    col_CE = number(cat_New, "col_CE", "差额");
    col_VAA53B = &cvg_Bjz->AddEditorRow<ui::ButtonEditProperties>(
        {.name = "col_VAA53B", .caption = "担保人", .parent = cat_New});
    auto& guarantor = static_cast<ui::ButtonEditProperties&>(col_VAA53B->Properties());
    // Button 0 is the default button and opens the staff picker; the added × becomes button 1.
    guarantor.Buttons()[0].is_default = true;
    guarantor.AddButton({.kind = ui::ButtonKind::Text, .caption = "×", .hint = "清除担保人"});
    guarantor.SetMaxLength(20);
    // Any index other than 0 clears the guarantor.
    guarantor.OnButtonClick = [this](ui::Component&, int index) {
        index == 0 ? PickGuarantor() : ClearGuarantor();
    };
    col_VAA54B = number(cat_New, "col_VAA54B", "担保额度");
    col_VAA54B->Properties().OnValidate = [this](ui::ValidateArgs& args) { ValidateGuarantee(args); };
    col_BEP07B = number(cat_New, "col_BEP07B", "限制费用总额");
    col_Memo = &cvg_Bjz->AddEditorRow<ui::MemoProperties>(
        {.name = "col_Memo", .caption = "备注", .parent = cat_New, .height = 2 * 17});
    col_Memo->Properties().SetMaxLength(255);

    // Only the row being left matters, since RowLeft derives values from it.
    cvg_Bjz->OnFocusedRowChanged = [this](ui::VerticalGrid&, ui::VerticalGridRow* from,
                                          ui::VerticalGridRow*) { RowLeft(from); };
    // Enter on the guarantor row opens the picker instead of moving to the next cell.
    cvg_Bjz->OnKeyDown = [this](ui::WinControl&, ui::Key& key, ui::ShiftState) {
        if (key == ui::keys::Return && cvg_Bjz->FocusedRow() == col_VAA53B) {
            key = 0;
            PickGuarantor();
        }
    };

    const int button_top = kGridHeight + 16 + 9;
    btn_OK = &ui::Button::Add(*this, {.name = "btn_OK",
                                      .caption = "确定(F5)",
                                      .bounds = ui::Rect::FromSize(kWidth - 170, button_top, 75, 25),
                                      .on_click = [this](ui::Control&) { Ok(); }});
    btn_Cancel = &ui::Button::Add(*this, {.name = "btn_Cancel",
                                          .caption = "取消(F6)",
                                          .modal_result = ui::mr::Cancel,
                                          .cancel = true,
                                          .bounds = ui::Rect::FromSize(kWidth - 88, button_top, 75,
                                                                       25)});
}

// ---- Showing

void Tfrm_QMPatient_ModiBjz::FormShown() {
    TDForm::FormShown();
    // Load runs first so GuarantorChanged sets the lock of the guaranteed-amount row from the
    // loaded guarantor. The settings are needed only by later editing and by OK.
    Load();
    ApplyRights();
    ReadSettings();
}

void Tfrm_QMPatient_ModiBjz::Load() {
    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(false);
    dm.RunScript(*query, kCreditScript, {Variant(PatientId), Variant(StayId)}, 0);
    dm.ExecuteQuery(*query, true, 0, "", false, false);
    if (!query->IsEmpty()) {
        auto field = [&query](const char* name) { return query->FieldByName(name); };
        // 差额 starts at zero because the new credit starts equal to the old one.
        SetMoney(col_CE, Currency());
        deposit_total_ = field("VBM04").IsNull() ? Currency() : field("VBM04").AsCurrency();
        // A null class flag reads as 0, so AnswersCreditQuestion asks nothing.
        category_flag_ = field("BDP07").IsNull() ? 0 : IntegerOfText(field("BDP07").AsText());
        // Quoted so CreditOfGuarantee can put it straight into kCreditLimitStatement.
        category_name_ = QuotedStr(field("BDP02").AsText());
        cvg_Bjz->SetCellValue(*col_VCB04, 0, field("VCB04"));
        cvg_Bjz->SetCellValue(*col_VBU14, 0, field("VBU14"));
        cvg_Bjz->SetCellValue(*col_VBM05, 0, field("VBM05"));
        cvg_Bjz->SetCellValue(*col_VBM04, 0, field("VBM04"));
        const struct {
            const char* name;
            ui::VerticalGridRow* before;
            ui::VerticalGridRow* after;
        } pairs[] = {{"BEP05", col_BEP05, col_BEP05B}, {"BEP06", col_BEP06, col_BEP06B},
                     {"VAA53", col_VAA53, col_VAA53B}, {"BEP07", col_BEP07, col_BEP07B},
                     {"VAA54", col_VAA54, col_VAA54B}};
        // Old and new rows get the same values, so an OK with no edits finds nothing changed and
        // records nothing.
        for (const auto& p : pairs) {
            cvg_Bjz->SetCellValue(*p.before, 0, field(p.name));
            cvg_Bjz->SetCellValue(*p.after, 0, field(p.name));
        }
    }
    // Also runs when the script returns no row: with no guarantor, the guaranteed amount stays
    // read-only.
    GuarantorChanged();
}

void Tfrm_QMPatient_ModiBjz::ApplyRights() {
    TQMPrivileges& rights = Privileges();
    // Both rights also require the right to the programme. The credit right governs 差额 too,
    // because the two rows derive from each other; the guarantor rows are not governed by either
    // right.
    const bool program = rights.HasProgram(kCreditRightsProgram);
    const bool alarm = program && rights.HasRight(kAlarmRight, false);
    const bool credit = program && rights.HasRight(kCreditRight, false);
    col_BEP05B->Properties().SetReadOnly(!alarm);
    col_BEP06B->Properties().SetReadOnly(!credit);
    col_CE->Properties().SetReadOnly(!credit);
}

void Tfrm_QMPatient_ModiBjz::ReadSettings() {
    MemTable coefficient("kbm_Coefficient");
    CoreDM().LoadUserParameters(coefficient, kCreditProduct, kCreditSettings, kCoefficientParameter);
    // The coefficient stays 1 when the parameter is missing, blank or not a number; "0.8" gives
    // 0.8.
    coefficient_ = 1;
    if (HasRecords(coefficient)) {
        const std::string text(Trim(CurrentText(coefficient, "Value")));
        double value = 0;
        if (!text.empty() && TryParseFloat(text, value)) coefficient_ = value;
    }
    std::string verify;
    QmApplication().ReadParameter(kCreditProduct, kCreditSettings, kVerifyGuarantorParameter, 1,
                                  verify);
    // Only the text "1" after trimming turns the verification on.
    verify_guarantor_ = Trim(verify) == "1";
}

// ---- Values of the rows

Variant Tfrm_QMPatient_ModiBjz::Value(const ui::VerticalGridRow* row) const {
    return cvg_Bjz->CellValue(*row);
}

std::string Tfrm_QMPatient_ModiBjz::Text(const ui::VerticalGridRow* row) const {
    const Variant v = Value(row);
    return v.IsNull() ? std::string() : v.AsText();
}

Currency Tfrm_QMPatient_ModiBjz::Money(const ui::VerticalGridRow* row) const {
    const Variant v = Value(row);
    if (v.IsNull()) return Currency();
    // A value already of Currency type is returned as is; anything else is parsed from its trimmed
    // text.
    if (v.Type() == VarType::Currency) return v.AsCurrency();
    const std::string text(Trim(v.AsText()));
    if (text.empty()) return Currency();
    const std::optional<Currency> money = Currency::TryParse(text);
    if (!money) throw Error(row->Caption() + "[" + text + "]不是有效的金额。");
    return *money;
}

void Tfrm_QMPatient_ModiBjz::SetMoney(ui::VerticalGridRow* row, Currency value) {
    cvg_Bjz->SetCellValue(*row, 0, Variant(value.Text()));
}

// ---- Editing

void Tfrm_QMPatient_ModiBjz::RowLeft(ui::VerticalGridRow* row) {
    // With an old credit of 1000, a new credit of 1500 gives 差额 500; typing 差额 -200 gives a new
    // credit of 800.
    if (row == col_BEP06B) {
        SetMoney(col_CE, Money(col_BEP06B) - Money(col_BEP06));
    } else if (row == col_CE) {
        SetMoney(col_BEP06B, Money(col_BEP06) + Money(col_CE));
    } else if (row == col_VAA53B) {
        GuarantorChanged();
    }
}

// The amount guaranteed belongs to a named guarantor.
void Tfrm_QMPatient_ModiBjz::GuarantorChanged() {
    // A blank name, spaces only, counts as no guarantor.
    col_VAA54B->Properties().SetReadOnly(Trim(Text(col_VAA53B)).empty());
}

void Tfrm_QMPatient_ModiBjz::ValidateGuarantee(ui::ValidateArgs& args) {
    // Without a guarantor the amount is neither checked nor turned into credit.
    if (Trim(Text(col_VAA53B)).empty()) return;
    const std::string text(Trim(args.display_value.IsNull() ? std::string()
                                                             : args.display_value.AsText()));
    // An empty entry counts as zero.
    const std::optional<Currency> typed = text.empty() ? Currency() : Currency::TryParse(text);
    if (!typed) {
        args.error = true;
        args.error_text = "担保额度[" + text + "]不是有效的金额。";
        return;
    }
    if (*typed < Currency()) {
        args.error = true;
        args.error_text = "担保额度不能为负数。";
        return;
    }
    const Currency amount = Currency::FromDouble(typed->ToDouble());
    // When the amount equals what the row already holds, the credit is left as it stands, so
    // credit edited by hand is not overwritten.
    if (ui::ValuesEqual(Variant(amount.Text()), Value(col_VAA54B))) return;
    args.display_value = Variant(amount.Text());
    try {
        // The new credit becomes the old credit plus the database's credit for the guarantee: with
        // old 1000 and a return of 300 it becomes 1300. A failing query marks the entry as an
        // error with its message.
        SetMoney(col_BEP06B, Money(col_BEP06) + CreditOfGuarantee(amount));
    } catch (const std::exception& e) {
        args.error = true;
        args.error_text = e.what();
    }
}

// What the database credits for a guarantee of `amount` to a patient of the stay's class.
Currency Tfrm_QMPatient_ModiBjz::CreditOfGuarantee(Currency amount) {
    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(false);
    query->SetSQL(Format(kCreditLimitStatement, {Variant(0.0), Variant(amount.ToDouble()),
                                                 Variant(category_name_), Variant(0), Variant(0)}));
    dm.ExecuteQuery(*query, true, 0, "", false, false);
    // No row, no column or a null value counts as zero credit.
    if (query->IsEmpty() || query->FieldCount() == 0 || query->FieldValue(0).IsNull())
        return Currency();
    return Currency::FromDouble(query->FieldValue(0).AsFloat());
}

void Tfrm_QMPatient_ModiBjz::PickGuarantor() {
    // The text being typed counts only while the guarantor row is focused and modified; otherwise
    // the cell's value is used.
    const std::string typed(Trim(cvg_Bjz->FocusedRow() == col_VAA53B && cvg_Bjz->Modified()
                                     ? cvg_Bjz->EditingText()
                                     : Text(col_VAA53B)));
    std::string guarantor = Text(col_VAA53B);
    if (!DataPicker().PickSimple(cvg_Bjz, kStaffPicker, kStaffPickMode, typed)) {
        // A guarantor need not be on the staff: the name as typed.
        guarantor = typed;
    } else if (!verify_guarantor_) {
        guarantor = PickedText("BCE03");
    } else {
        const std::string code = CoreDM().QueryScriptString(
            kStaffCodeScript, {Variant(PickedInteger("BCE01"))}, "code", false);
        if (QmApplication().CheckBusinessPassword(code, true, false))
            guarantor = PickedText("BCE03");
    }
    // Drops the edit in progress before the cell is written.
    cvg_Bjz->CancelEdit();
    // An empty name is stored as null.
    cvg_Bjz->SetCellValue(*col_VAA53B, 0, guarantor.empty() ? Variant() : Variant(guarantor));
    EndGuarantorEditing();
}

void Tfrm_QMPatient_ModiBjz::ClearGuarantor() {
    cvg_Bjz->CancelEdit();
    cvg_Bjz->SetCellValue(*col_VAA53B, 0, Variant());
    EndGuarantorEditing();
}

void Tfrm_QMPatient_ModiBjz::EndGuarantorEditing() {
    GuarantorChanged();
    if (cvg_Bjz->CanFocus()) FocusControl(cvg_Bjz);
}

// ---- OK and saving

void Tfrm_QMPatient_ModiBjz::Ok() {
    // A value the grid will not post, or a "No" to the credit question, leaves the window open.
    if (!cvg_Bjz->PostEditValue()) return;
    if (!AnswersCreditQuestion()) return;
    SetModalResult(ui::mr::Ok);
}

void Tfrm_QMPatient_ModiBjz::Cancel() { SetModalResult(ui::mr::Cancel); }

// Patients of a class that needs it should get the deposits times the insurance coefficient as
// credit; another credit is kept only when the user says so.
bool Tfrm_QMPatient_ModiBjz::AnswersCreditQuestion() {
    // Only a class flagged 1 is checked. With deposits of 2000 and a coefficient of 0.5, the
    // expected text is FloatText(1000), compared as text with the credit, where empty counts as
    // "0".
    if (category_flag_ != 1) return true;
    const std::string expected = FloatText(deposit_total_.ToDouble() * coefficient_);
    std::string credit(Trim(Text(col_BEP06B)));
    if (credit.empty()) credit = "0";
    if (expected == credit) return true;
    return MsgBox("信用额度不等于保险系数*病人押金总额，是否保存?", "提示",
                  ui::mb::YesNo | ui::mb::IconQuestion) == ui::mr::Yes;
}

// Input that is no amount keeps the window open with its message; nothing is recorded.
void Tfrm_QMPatient_ModiBjz::ValidateOK(bool& allow) {
    for (const ui::VerticalGridRow* row :
         {col_BEP05B, col_BEP06B, col_CE, col_VAA54B, col_BEP07B})
        Money(row);
    // A negative amount is refused only when a guarantor is named.
    if (Money(col_VAA54B) < Currency() && !Trim(Text(col_VAA53B)).empty())
        throw Error("担保额度不能为负数。");
    allow = true;
}

void Tfrm_QMPatient_ModiBjz::DoClose(ui::CloseAction& action) {
    // recording_ keeps a nested close from recording twice. A failure is reported, and
    // TDForm::DoClose is still called.
    if (GetModalResult() == ui::mr::Ok && !recording_) {
        recording_ = true;
        try {
            Record();
            MsgBox("操作成功.", ApplicationTitle(), ui::mb::IconInformation);
        } catch (const std::exception& e) {
            MsgBox(std::string("更新失败.") + e.what(), ApplicationTitle(), ui::mb::IconError);
        }
        recording_ = false;
    }
    TDForm::DoClose(action);
}

void Tfrm_QMPatient_ModiBjz::Record() {
    // Reset first so that an OK with nothing changed reports 0.
    recorded_change_ = 0;
    // Only the alarm value, the credit or the guarantor's name counts as a change; a new
    // guaranteed amount, charge limit or memo alone records nothing.
    const bool changed = Money(col_BEP05B) != Money(col_BEP05) ||
                         Money(col_BEP06B) != Money(col_BEP06) ||
                         Text(col_VAA53B) != Text(col_VAA53);
    if (!changed) return;
    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(true);
    std::string text;
    for (const char* line : kRecordLines) text += std::string(line) + "\r\n";
    query->SetSQL(text);
    auto param = [&query](const char* name, const Variant& value, int size = 0) {
        Param& p = query->ParamByName(name);
        p.SetValue(value);
        // A size is set only for the text parameters: 20 for names and 255 for the memo.
        if (size > 0) p.SetSize(size);
    };
    auto number = [this](const ui::VerticalGridRow* row) { return Variant(Money(row).ToDouble()); };
    param("VAA01", Variant(PatientId));
    param("VAA07", Variant(StayId));
    param("ACF01", Variant(kAccountKind));
    param("BEP05A", number(col_BEP05));
    param("BEP06A", number(col_BEP06));
    param("BEP05B", number(col_BEP05B));
    param("BEP06B", number(col_BEP06B));
    // The change is recorded under the logged-in employee's name.
    param("BCE03", Variant(QMUserInfo::EmpName()), 20);
    param("VBW10", Variant(Text(col_VAA53B)), 20);
    param("VBW14", Variant(Text(col_Memo)), 255);
    param("BEP07A", number(col_BEP07));
    param("BEP07B", number(col_BEP07B));
    param("VAA54A", number(col_VAA54));
    param("VAA54B", number(col_VAA54B));
    dm.ExecuteQuery(*query, true, 0, "", true, true);
    const Variant* id = query->FindField("id");
    // A missing or null id leaves RecordedChange at 0.
    recorded_change_ = id && !id->IsNull() ? IntegerOfText(id->AsText()) : 0;
}

}  // namespace qm
