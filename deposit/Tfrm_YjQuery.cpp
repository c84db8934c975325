/*
 * Builds and runs the condition dialog of the deposit list. LoadDesign lays out the editors and
 * check boxes. Showing fills the operator table, then either restores the saved document or sets
 * today's defaults. PickOperator keeps the chosen operator's id apart from the name shown in the
 * box. After ValidateOK lets OK through, the caller reads ConditionText for its statement and
 * DocumentText to pass back as SavedDocument next time, so the names DocumentText writes must stay
 * the ones Restore reads.
 */
#include "deposit/Tfrm_YjQuery.h"

#include <optional>

#include "data/TCoreDM.h"
#include "data/TQMDataPicker.h"
#include "deposit/deposit_list_settings.h"
#include "frame/TQmApplication.h"
#include "platform/text/error.h"
#include "platform/text/sql_text.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"
#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/panel.h"
#include "ui/MsgBox.h"
#include "ui/saved_conditions.h"

namespace qm {
namespace {

constexpr int32_t kYjOperatorPicker = 1014;
constexpr int32_t kYjOperatorPickerMode = 1572865;
// The operator text that stands for no operator condition.
constexpr const char* kYjAllOperators = "所有操作员";

// The text of an editor with its surrounding spaces removed; every emptiness test in the dialog
// goes through it.
std::string YjTrimmedText(const ui::Editor& editor) { return std::string(Trim(editor.Text())); }

bool YjChecked(const ui::CheckBox& box) { return box.State() == ui::CheckState::Checked; }

// Sets a box through its edit value, which must be one of the "1"/"0" values each box is given in
// LoadDesign.
void YjSetChecked(ui::CheckBox& box, bool checked) {
    box.SetEditValue(Variant(checked ? "1" : "0"));
}

}  // namespace

// ---- Creation

void Tfrm_YjQuery::LoadDesign() {
    SetCaption("查询条件设置");
    SetClientSize(330, 300);
    // Each editor takes the current top and its label then moves top down 28 pixels, so an editor
    // must be created before its label. The five editor rows sit at 12, 40, 68, 96 and 124.
    int top = 12;
    auto label = [this, &top](const char* name, const char* caption, ui::WinControl* editor) {
        auto& l = Create<ui::Label>(name);
        l.SetParent(this);
        l.SetCaption(caption);
        l.SetBounds(16, top + 4, 60, 13);
        l.SetFocusControl(editor);
        top += 28;
    };
    auto row = [&top]() { return ui::Rect::FromSize(90, top, 220, 21); };
    auto date = [this, &row](const char* name) {
        auto& e = ui::AddEditor<ui::DateEdit>(*this, {.name = name, .bounds = row()});
        e.Properties().SetKind(ui::DateKind::DateTime);
        return &e;
    };
    cde_BeginTime = date("cde_BeginTime");
    label("lbl_BeginTime", "开始时间", cde_BeginTime);
    cte_EndTime = date("cte_EndTime");
    label("lbl_EndTime", "结束时间", cte_EndTime);
    cte_WardId = &ui::AddEditor<ui::TextEdit>(*this, {.name = "cte_WardId", .bounds = row()});
    label("lbl_WardId", "住院号", cte_WardId);
    cte_Name = &ui::AddEditor<ui::TextEdit>(*this, {.name = "cte_Name", .bounds = row()});
    label("lbl_Name", "姓名", cte_Name);
    cdc_Oper = &ui::AddEditor<ui::ButtonEdit>(*this, {.name = "cdc_Oper", .bounds = row()});
    label("lbl_Oper", "操作员", cdc_Oper);
    cdc_Oper->Properties().OnButtonClick = [this](ui::Component&, int) { PickOperator(); };

    // Check boxes do not move top, so the three boxes made next share one row at lefts 16, 120 and
    // 224 (top 152). The extra 28 then puts 缺省 alone on the row at 180.
    auto check = [this, &top](const char* name, const char* caption, int left) {
        auto& box = ui::AddEditor<ui::CheckBox>(
            *this,
            {.name = name, .bounds = ui::Rect::FromSize(left, top, 100, 21), .caption = caption});
        box.Properties().SetValues(Variant("1"), Variant("0"));
        box.Properties().SetImmediatePost(true);
        box.SetEditValue(Variant("0"));
        return &box;
    };
    chk_Sk = check("chk_Sk", "收款记录", 16);
    chk_Tk = check("chk_Tk", "退款记录", 120);
    chk_Jz = check("chk_Jz", "结账预交款", 224);
    top += 28;
    chk_Default = check("chk_Default", "缺省", 16);
    // Checking 缺省 resets the conditions to the defaults; unchecking it changes nothing.
    chk_Default->Properties().OnEditValueChanged = [this](ui::Component&) {
        if (YjChecked(*chk_Default)) SetDefaults();
    };
    // 收款记录 and 退款记录 start checked, so a fresh window already passes ValidateOK.
    YjSetChecked(*chk_Sk, true);
    YjSetChecked(*chk_Tk, true);

    // With the client height of 300 this puts the buttons at 267.
    const int button_top = ClientHeight() - 42 + 9;
    btn_OK = &ui::Button::Add(*this, {.name = "btn_OK",
                                      .caption = "确定",
                                      .modal_result = ui::mr::Ok,
                                      .is_default = true,
                                      .bounds = ui::Rect::FromSize(160, button_top, 75, 25)});
    btn_Cancel = &ui::Button::Add(*this, {.name = "btn_Cancel",
                                          .caption = "取消",
                                          .modal_result = ui::mr::Cancel,
                                          .cancel = true,
                                          .bounds = ui::Rect::FromSize(245, button_top, 75, 25)});
    SetEnterAsTab(true);
    OnShow = [this](ui::Form&) { Showing(); };
}

// ---- Showing

void Tfrm_YjQuery::Showing() {
    TCoreDM& dm = CoreDM();
    // The operator list is read again each time the window shows, before the saved conditions are
    // restored.
    dm.OpenSQLToTable(kbm_Oper, dm.FormatScript(deposit_list::kOperatorScript, {}), true, true);
    if (Trim(SavedDocument).empty())
        SetDefaults();
    else
        Restore(SavedDocument);
}

// Today's whole day, collections and entries of refunds of anybody; 结账预交款 stays as it is.
void Tfrm_YjQuery::SetDefaults() {
    const DateTime today = CoreDM().WorkstationNow().DateOnly();
    cde_BeginTime->SetEditValue(Variant(today));
    cte_EndTime->SetEditValue(
        Variant(DateTime::FromDateTime(today.Year(), today.Month(), today.Day(), 23, 59, 59)));
    cte_WardId->SetEditValue(Variant(""));
    cte_Name->SetEditValue(Variant(""));
    cdc_Oper->SetEditValue(Variant(""));
    operator_id_ = 0;
    YjSetChecked(*chk_Sk, true);
    YjSetChecked(*chk_Tk, true);
}

void Tfrm_YjQuery::Restore(const std::string& document) {
    // A document that cannot be read is treated like no document at all.
    const auto fields = ReadSavedConditions(document);
    if (!fields) {
        SetDefaults();
        return;
    }
    // A field missing from the document reads as an empty text. A missing box therefore ends up
    // unchecked, a missing operator id becomes 0, and a missing end time becomes null.
    auto text = [&](const char* name) {
        auto it = fields->find(name);
        return it == fields->end() ? std::string() : it->second;
    };
    // A begin time that cannot be read becomes the current moment.
    const std::optional<DateTime> begin = DateTime::TryParse(text("cde_BeginTime"));
    cde_BeginTime->SetEditValue(Variant(begin ? *begin : CoreDM().WorkstationNow()));
    const std::optional<DateTime> end = DateTime::TryParse(text("cte_EndTime"));
    // An unreadable end time leaves the editor null, and ConditionText then adds no time condition
    // at all.
    cte_EndTime->SetEditValue(end ? Variant(*end) : Variant());
    cte_WardId->SetEditValue(Variant(text("cte_WardId")));
    cte_Name->SetEditValue(Variant(text("cte_Name")));
    operator_id_ = IntegerOfText(text("BCE01"), 0);
    cdc_Oper->SetEditValue(Variant(text("cdc_Oper")));
    YjSetChecked(*chk_Sk, text("chk_Sk") == "1");
    YjSetChecked(*chk_Tk, text("chk_Tk") == "1");
    YjSetChecked(*chk_Jz, text("chk_Jz") == "1");
}

// ---- The operator

// Enter in 操作员 with a text looks the operator up; in an empty box it moves on like Tab.
bool Tfrm_YjQuery::DialogKey(ui::Key& key, ui::ShiftState shift) {
    const ui::WinControl* control = ActiveControl();
    // Both the button editor and its inner edit count as the 操作员 box, since either can be the
    // active control. Returning true keeps the key from moving the focus.
    if (key == ui::keys::Return && control &&
        (control == cdc_Oper || control == cdc_Oper->Inner()) &&
        !YjTrimmedText(*cdc_Oper).empty()) {
        PickOperator();
        return true;
    }
    return TDForm::DialogKey(key, shift);
}

void Tfrm_YjQuery::PickOperator() {
    TQMDataPicker& picker = DataPicker();
    // A cancelled or failed pick returns here and leaves both the id and the text as they were.
    if (!picker.PickSimple(cdc_Oper, kYjOperatorPicker, kYjOperatorPickerMode,
                           YjTrimmedText(*cdc_Oper)))
        return;
    ComPtr<IQMField> id = picker.Field("BCE01");
    ComPtr<IQMField> name = picker.Field("BCE03");
    int32_t chosen = 0;
    std::string text;
    CheckHostCall(id->GetAsInteger(chosen), id.Get());
    CheckHostCall(name->GetAsString(text), name.Get());
    operator_id_ = chosen;
    cdc_Oper->SetEditValue(Variant(text));
}

// ---- OK

void Tfrm_YjQuery::ValidateOK(bool& allow) {
    // Refusing OK only when both boxes are clear means ConditionText never meets that case.
    if (YjChecked(*chk_Sk) || YjChecked(*chk_Tk)) return;
    MsgBox("收款记录或者退款记录至少选择一种！", ui::mb::IconWarning);
    allow = false;
}

std::string Tfrm_YjQuery::ConditionText() const {
    std::string text;
    const Variant& begin = cde_BeginTime->EditValue();
    const Variant& end = cte_EndTime->EditValue();
    // The time condition needs both ends; if either is null, the period is not limited at all.
    if (!begin.IsNull() && !end.IsNull())
        text += " and VBL18 between" + QuotedStr(begin.AsDateTime().DateTimeText()) + " and " +
                QuotedStr(end.AsDateTime().DateTimeText());
    if (const std::string number = YjTrimmedText(*cte_WardId); !number.empty())
        text += " and VAA04=" + QuotedStr(number);
    if (const std::string name = YjTrimmedText(*cte_Name); !name.empty())
        text += " and VAA05=" + QuotedStr(name);
    // The condition uses the stored operator_id_, not the typed text. An empty box or the 所有操作员
    // text adds no operator condition.
    if (const std::string oper = YjTrimmedText(*cdc_Oper); !oper.empty() && oper != kYjAllOperators)
        text += " and BCE01=" + std::to_string(operator_id_);
    const bool collections = YjChecked(*chk_Sk);
    const bool refunds = YjChecked(*chk_Tk);
    // Only one of the two boxes checked narrows to collections (VBL05=0) or to refunds (VBL05=1).
    // With both checked, no VBL05 condition is added.
    if (collections && !refunds) text += " and VBL05=0";
    if (refunds && !collections) text += " and VBL05=1 ";
    // With 结账预交款 clear, only entries without a settlement are listed: a null VAK01 counts as 0.
    if (!YjChecked(*chk_Jz)) text += " and isnull(VAK01,0)=0 ";
    return text;
}

std::string Tfrm_YjQuery::DocumentText() const {
    // The times are stored as their editor texts, which Restore parses back. BCE01 is stored
    // beside the operator name, so a restored window keeps the id without another pick.
    return SavedConditionsXML({{"cde_BeginTime", cde_BeginTime->Text()},
                               {"cte_EndTime", cte_EndTime->Text()},
                               {"cte_WardId", cte_WardId->Text()},
                               {"cte_Name", cte_Name->Text()},
                               {"BCE01", std::to_string(operator_id_)},
                               {"cdc_Oper", cdc_Oper->Text()},
                               {"chk_Sk", YjChecked(*chk_Sk) ? "1" : "0"},
                               {"chk_Tk", YjChecked(*chk_Tk) ? "1" : "0"},
                               {"chk_Jz", YjChecked(*chk_Jz) ? "1" : "0"}});
}

}  // namespace qm
