/*
 * Dialog for admission query conditions: an admission date range, a VAA04 number and an employee
 * name. It returns them as SQL condition text plus an XML record of the editors' texts.
 * EditAdmissionConditions passes in the saved record, which OnShow restores over the defaults set
 * in LoadDesign; on OK it reads back both the condition and a new record. ValidateOK refuses a
 * missing date or an end before the start.
 */
#include "patient/Tfrm_QMPatient_PatQuery.h"

#include <memory>

#include "data/TCoreDM.h"
#include "data/TQMDataPicker.h"
#include "frame/QMUserInfo.h"
#include "frame/TQmApplication.h"
#include "platform/text/error.h"
#include "platform/text/sql_text.h"
#include "platform/text/strings.h"
#include "platform/toolkit/choice_properties.h"
#include "ui/MsgBox.h"
#include "ui/saved_conditions.h"

namespace qm {
namespace {

constexpr int32_t kEmployeeScript = 1014;
constexpr int32_t kEmployeeMode = 1572865;

// One millisecond past midnight, and one before the next.
DateTime DayStart(DateTime day) { return day.DateOnly().AddDays(1.0 / 86400000.0); }
DateTime DayEnd(DateTime day) { return day.DateOnly().AddDays(1.0 - 1.0 / 86400000.0); }

// The text is trimmed, so a box holding only spaces counts as empty.
std::string TextOf(const ui::Editor& editor) { return std::string(Trim(editor.Text())); }

}  // namespace

Tfrm_QMPatient_PatQuery::Tfrm_QMPatient_PatQuery(ui::Component* owner) : TDForm(owner) {}

void Tfrm_QMPatient_PatQuery::LoadDesign() {
    SetCaption("查询条件设置");
    SetClientSize(330, 190);
    auto date = [this](const char* name, int top) {
        auto& e = ui::AddEditor<ui::DateEdit>(
            *this, {.name = name, .bounds = ui::Rect::FromSize(90, top, 200, 21)});
        e.Properties().SetKind(ui::DateKind::DateTime);
        return &e;
    };
    cde_InStart = date("cde_InStart", 12);
    cde_InEnd = date("cde_InEnd", 40);
    cte_WardStart = &ui::AddEditor<ui::TextEdit>(
        *this, {.name = "cte_WardStart", .bounds = ui::Rect::FromSize(90, 68, 200, 21)});
    bte_Oper = &ui::AddEditor<ui::ButtonEdit>(
        *this, {.name = "bte_Oper", .bounds = ui::Rect::FromSize(90, 96, 200, 21)});
    bte_Oper->Properties().OnButtonClick = [this](ui::Component&, int) { PickEmployee(); };
    bte_Oper->OnKeyDown = [this](ui::WinControl&, ui::Key& key, ui::ShiftState) {
        // Enter with a text looks the employee up; in an empty box it moves on.
        if (key == ui::keys::Return && !TextOf(*bte_Oper).empty()) {
            PickEmployee();
            key = 0;
        }
    };
    chk_Default = &ui::AddEditor<ui::CheckBox>(
        *this,
        {.name = "chk_Default", .bounds = ui::Rect::FromSize(90, 124, 120, 21), .caption = "缺省"});
    // The check box holds the strings True and False. Ticking it resets every field to its
    // default; unticking changes nothing.
    chk_Default->Properties().SetValues(Variant("True"), Variant("False"));
    chk_Default->Properties().OnEditValueChanged = [this](ui::Component&) {
        if (chk_Default->EditValue().AsText() == "True") SetDefaults();
    };
    btn_OK = &ui::Button::Add(*this, {.name = "btn_OK",
                                      .caption = "确定",
                                      .modal_result = ui::mr::Ok,
                                      .is_default = true,
                                      .bounds = ui::Rect::FromSize(160, 156, 75, 25)});
    btn_Cancel = &ui::Button::Add(*this, {.name = "btn_Cancel",
                                          .caption = "取消",
                                          .modal_result = ui::mr::Cancel,
                                          .cancel = true,
                                          .bounds = ui::Rect::FromSize(245, 156, 75, 25)});
    // Defaults are set when the design loads, and a saved record restored on show replaces them.
    SetDefaults();
    SetEnterAsTab(true);
    OnShow = [this](ui::Form&) {
        // A blank or whitespace-only saved record leaves the defaults in place.
        if (!Trim(SavedConditions).empty()) Restore(SavedConditions);
    };
}

void Tfrm_QMPatient_PatQuery::SetDefaults() {
    // Dates come from the server clock. The range runs from the first moment of the day seven days
    // back to the last moment of today, so a server time on the 10th gives the 3rd through the
    // 10th.
    const DateTime today = CoreDM().ServerNow();
    cte_WardStart->SetEditValue(Variant(""));
    cde_InEnd->SetEditValue(Variant(DayEnd(today)));
    cde_InStart->SetEditValue(Variant(DayStart(today.AddDays(-7))));
    bte_Oper->SetEditValue(Variant(QMUserInfo::EmpName()));
}

void Tfrm_QMPatient_PatQuery::PickEmployee() {
    TQMDataPicker& picker = DataPicker();
    // The picker is seeded with the typed text. A cancelled pick leaves the box unchanged; a
    // completed pick writes the chosen row's BCE03 text.
    if (!picker.PickSimple(bte_Oper, kEmployeeScript, kEmployeeMode, TextOf(*bte_Oper))) return;
    ComPtr<IQMField> field = picker.Field("BCE03");
    std::string name;
    CheckHostCall(field->GetAsString(name), field.Get());
    bte_Oper->SetEditValue(Variant(name));
}

void Tfrm_QMPatient_PatQuery::ValidateOK(bool& allow) {
    // Each failure shows a message, focuses the offending editor and sets allow to false. The
    // first failing check returns, so later checks are skipped.
    auto refuse = [&](const char* text, ui::DateEdit* editor) {
        MsgBox(text, "提示", ui::mb::IconInformation);
        editor->SetFocus();
        allow = false;
    };
    if (cde_InStart->EditValue().IsNull()) return refuse("请选择开始日期！", cde_InStart);
    if (cde_InEnd->EditValue().IsNull()) return refuse("请选择结束日期", cde_InEnd);
    // Equal start and end pass; only an end strictly earlier than the start is refused.
    if (cde_InEnd->EditValue().AsDateTime() < cde_InStart->EditValue().AsDateTime())
        return refuse("开始日期不能晚于结束日期！", cde_InStart);
}

std::string Tfrm_QMPatient_PatQuery::ConditionText() const {
    std::string text;
    // The date editors' display text goes between quotes in the condition. The range is added only
    // when both dates are set.
    if (!cde_InStart->EditValue().IsNull() && !cde_InEnd->EditValue().IsNull())
        text += " and VAE11 Between'" + cde_InStart->Text() + "' and '" + cde_InEnd->Text() + "'";
    // Each part begins with " and ", so an empty result means no condition applies. The number and
    // the employee name are quoted with QuotedStr.
    if (const std::string number = TextOf(*cte_WardStart); !number.empty())
        text += " and VAA04 =" + QuotedStr(number);
    if (const std::string employee = TextOf(*bte_Oper); !employee.empty())
        text += " and BCE03E=" + QuotedStr(employee);
    return text;
}

std::string Tfrm_QMPatient_PatQuery::ConditionsToSave() const {
    SavedFields fields;
    for (const ui::Editor* e :
         {static_cast<const ui::Editor*>(cde_InStart), static_cast<const ui::Editor*>(cde_InEnd),
          static_cast<const ui::Editor*>(cte_WardStart), static_cast<const ui::Editor*>(bte_Oper)})
        fields.emplace_back(e->Name(), e->Text());
    return SavedConditionsXML(fields);
}

void Tfrm_QMPatient_PatQuery::Restore(const std::string& saved) {
    const auto fields = ReadSavedConditions(saved);
    // A record that cannot be read leaves the defaults in place.
    if (!fields) return;
    auto text = [&](const char* name) {
        auto it = fields->find(name);
        return it == fields->end() ? std::string() : it->second;
    };
    // The start as a date and time, the current moment when it cannot be read.
    const std::optional<DateTime> start = DateTime::TryParse(text("cde_InStart"));
    cde_InStart->SetEditValue(Variant(start ? *start : CoreDM().ServerNow()));
    // An unreadable end date clears the editor, which ValidateOK then refuses.
    const std::optional<DateTime> end_date = DateTime::TryParse(text("cde_InEnd"));
    cde_InEnd->SetEditValue(end_date ? Variant(*end_date) : Variant());
    cte_WardStart->SetEditValue(Variant(text("cte_WardStart")));
    bte_Oper->SetEditValue(Variant(text("bte_Oper")));
}

ui::ModalResult EditAdmissionConditions(std::string& saved, std::string& condition) {
    std::unique_ptr<Tfrm_QMPatient_PatQuery> window(
        &ui::Form::Make<Tfrm_QMPatient_PatQuery>(nullptr));
    window->SavedConditions = saved;
    const ui::ModalResult result = window->ShowModal();
    // The condition and the saved record are updated only on OK; on cancel both arguments are left
    // as they came in.
    if (result == ui::mr::Ok) {
        condition = window->ConditionText();
        saved = window->ConditionsToSave();
    }
    return result;
}

}  // namespace qm
