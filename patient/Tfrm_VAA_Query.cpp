/*
 * Builds the patient selection conditions dialog, checks it, and turns it into both a WHERE
 * fragment and a saved XML text. LoadDesign fills the two lookup tables from stored scripts, lays
 * out the rows from top to bottom and wires the handlers; when the window shows, the saved
 * conditions are restored or, if they are blank, the defaults are applied. ValidateOK checks each
 * ticked period before OK closes the window, and EditPatientConditions then reads ConditionText
 * and ConditionsToSave from it. SavedControls and DatePairs list the same controls for saving,
 * restoring, enabling and checking, and restoring_ keeps the 缺省 box from applying the defaults
 * while saved values are being put back.
 */
#include "patient/Tfrm_VAA_Query.h"

#include <memory>

#include "data/TCoreDM.h"
#include "data/TQMDataPicker.h"
#include "frame/TQmApplication.h"
#include "platform/text/error.h"
#include "platform/text/sql_text.h"
#include "platform/text/strings.h"
#include "platform/toolkit/choice_properties.h"
#include "ui/MsgBox.h"
#include "ui/saved_conditions.h"

namespace qm {
namespace {

// These are the stored scripts for the sex and fee class lookup lists and for the region picker;
// kAreaMode is passed to the picker as it stands.
constexpr int32_t kQuerySexScript = 592;
constexpr int32_t kFeeStyleScript = 575;
constexpr int32_t kAreaScript = 207;
constexpr int32_t kAreaMode = 1572865;

// The column each kind of 内容 is compared with; 医保号 and IC卡号 are both kept as VAA65.
struct IdKind {
    int value;
    const char* caption;
    const char* condition;
};
constexpr IdKind kIdKinds[] = {{1, "姓名", " and VAA05="},     {2, "就诊卡", " and VAA02="},
                               {3, "门诊号", " and VAA03="},   {4, "医保号", " and VAA65="},
                               {5, "身份证号", " and VAA15="}, {6, "IC卡号", " and VAA65="}};

// Every typed value is trimmed, so a box holding only blanks counts as empty and adds no
// condition.
std::string Typed(const ui::Editor& editor) { return std::string(Trim(editor.Text())); }

// The check boxes carry the values "True" and "False", set when they are built, so a box counts as
// ticked only when its value reads exactly "True"; a null value counts as unticked.
bool Ticked(const ui::CheckBox& box) { return box.EditValue().AsText() == "True"; }

}  // namespace

Tfrm_VAA_Query::Tfrm_VAA_Query(ui::Component* owner) : TDForm(owner) {}

// The combo boxes are detached from the data sources, which are members destroyed before the base
// form's destructor runs, so the combos no longer point at them afterwards.
Tfrm_VAA_Query::~Tfrm_VAA_Query() {
    clc_Sex->Properties().SetListSource(nullptr);
    clc_FeeStyle->Properties().SetListSource(nullptr);
}

void Tfrm_VAA_Query::LoadDesign() {
    SetCaption("查询条件设置");
    SetClientSize(420, 330);
    SetEnterAsTab(true);
    TCoreDM& dm = CoreDM();
    // Both lookup tables are filled before the combo boxes below are bound to them.
    dm.OpenSQLToTable(kbm_Sex, GetScript(kQuerySexScript), true, true);
    dm.OpenSQLToTable(kbm_FeeStyle, GetScript(kFeeStyleScript), true, true);
    ds_Sex.SetDataSet(&kbm_Sex);
    ds_FeeStyle.SetDataSet(&kbm_FeeStyle);

    // top is captured by reference, so each helper places its control on the current row, and
    // every row adds 28 to it.
    int top = 10;
    auto check = [&](const char* name, const char* caption) {
        auto& c = ui::AddEditor<ui::CheckBox>(
            *this,
            {.name = name, .bounds = ui::Rect::FromSize(10, top, 90, 21), .caption = caption});
        // This value pair is what Ticked, ConditionsToSave and Restore compare against.
        c.Properties().SetValues(Variant("True"), Variant("False"));
        return &c;
    };
    auto date = [&](const char* name, int left) {
        return &ui::AddEditor<ui::DateEdit>(
            *this, {.name = name, .bounds = ui::Rect::FromSize(left, top, 130, 21)});
    };
    auto text = [&](const char* name) {
        return &ui::AddEditor<ui::TextEdit>(
            *this, {.name = name, .bounds = ui::Rect::FromSize(110, top, 280, 21)});
    };
    chk_InDate = check("chk_InDate", "登记时间");
    cde_InStart = date("cde_InStart", 110);
    cde_InEnd = date("cde_InEnd", 260);
    top += 28;
    chk_BirDate = check("chk_BirDate", "出生日期");
    cde_BirSrat = date("cde_BirSrat", 110);
    cde_BirEnd = date("cde_BirEnd", 260);
    top += 28;
    cte_InWardNo = text("cte_InWardNo");
    top += 28;
    clc_Sex = &ui::AddEditor<ui::LookupComboBox>(
        *this, {.name = "clc_Sex", .bounds = ui::Rect::FromSize(110, top, 280, 21)});
    clc_Sex->Properties().SetListSource(&ds_Sex);
    clc_Sex->Properties().SetKeyFieldNames("ABW01");
    clc_Sex->Properties().SetListFieldNames("ABW02");
    top += 28;
    clc_FeeStyle = &ui::AddEditor<ui::LookupComboBox>(
        *this, {.name = "clc_FeeStyle", .bounds = ui::Rect::FromSize(110, top, 280, 21)});
    clc_FeeStyle->Properties().SetListSource(&ds_FeeStyle);
    clc_FeeStyle->Properties().SetKeyFieldNames("ABC01");
    clc_FeeStyle->Properties().SetListFieldNames("ABC02");
    top += 28;
    btn_Area = &ui::AddEditor<ui::ButtonEdit>(
        *this, {.name = "btn_Area", .bounds = ui::Rect::FromSize(110, top, 280, 21)});
    btn_Area->Properties().OnButtonClick = [this](ui::Component&, int) { PickArea(); };
    btn_Area->OnKeyDown = [this](ui::WinControl&, ui::Key& key, ui::ShiftState) {
        // Enter with a text looks the region up; in an empty box it moves on.
        if (key == ui::keys::Return && !Typed(*btn_Area).empty()) {
            PickArea();
            // Swallowing Enter keeps EnterAsTab from moving the focus a second time, because
            // PickArea already moves to the next control.
            key = 0;
        }
    };
    top += 28;
    cic_IDKind = &ui::AddEditor<ui::ImageComboBox>(
        *this, {.name = "cic_IDKind", .bounds = ui::Rect::FromSize(10, top, 90, 21)});
    // Items are added in kIdKinds order with their numeric values, which ConditionText and Restore
    // match on.
    for (const IdKind& k : kIdKinds) cic_IDKind->Properties().AddItem(k.caption, Variant(k.value));
    cte_Value = text("cte_Value");
    top += 28;
    chk_InHosDate = check("chk_InHosDate", "入院时间");
    cde_InhosStrat = date("cde_InhosStrat", 110);
    cde_InHosEnd = date("cde_InHosEnd", 260);
    top += 28;
    chk_OutHosDate = check("chk_OutHosDate", "出院时间");
    cde_OutHosStart = date("cde_OutHosStart", 110);
    cde_OutHosEnd = date("cde_OutHosEnd", 260);
    top += 28;
    chk_Default = check("chk_Default", "缺省");
    chk_Default->Properties().OnEditValueChanged = [this](ui::Component&) {
        // Ticking 缺省 applies the defaults, while unticking it changes nothing; when Restore puts
        // back a saved "True", the defaults are not applied over the restored values.
        if (!restoring_ && Ticked(*chk_Default)) SetDefaults();
    };
    for (const DatePair& pair : DatePairs())
        pair.check->Properties().OnEditValueChanged = [this, pair](ui::Component&) {
            DateChecked(pair);
        };
    btn_OK = &ui::Button::Add(*this, {.name = "btn_OK",
                                      .caption = "确定",
                                      .modal_result = ui::mr::Ok,
                                      .is_default = true,
                                      .bounds = ui::Rect::FromSize(230, 295, 75, 25)});
    btn_Cancel = &ui::Button::Add(*this, {.name = "btn_Cancel",
                                          .caption = "取消",
                                          .modal_result = ui::mr::Cancel,
                                          .cancel = true,
                                          .bounds = ui::Rect::FromSize(315, 295, 75, 25)});
    OnShow = [this](ui::Form&) {
        FocusControl(cde_InStart);
        // A saved text made only of blanks counts as none and gets the defaults.
        if (!Trim(SavedConditions).empty())
            Restore(SavedConditions);
        else
            SetDefaults();
    };
}

std::vector<Tfrm_VAA_Query::DatePair> Tfrm_VAA_Query::DatePairs() const {
    return {{chk_InDate, cde_InStart, cde_InEnd},
            {chk_BirDate, cde_BirSrat, cde_BirEnd},
            {chk_InHosDate, cde_InhosStrat, cde_InHosEnd},
            {chk_OutHosDate, cde_OutHosStart, cde_OutHosEnd}};
}

std::vector<ui::Editor*> Tfrm_VAA_Query::SavedControls() const {
    return {chk_InDate,     cde_InStart,     cde_InEnd,     chk_BirDate,    cde_BirSrat,
            cde_BirEnd,     cte_InWardNo,    clc_Sex,       clc_FeeStyle,   btn_Area,
            cic_IDKind,     cte_Value,       chk_InHosDate, cde_InhosStrat, cde_InHosEnd,
            chk_OutHosDate, cde_OutHosStart, cde_OutHosEnd, chk_Default};
}

void Tfrm_VAA_Query::DateChecked(const DatePair& pair) {
    const bool on = Ticked(*pair.check);
    pair.start->SetEnabled(on);
    pair.end->SetEnabled(on);
}

void Tfrm_VAA_Query::SetDefaults() {
    const DateTime today = CoreDM().WorkstationNow().DateOnly();
    chk_InDate->SetEditValue(Variant("True"));
    for (ui::CheckBox* c : {chk_BirDate, chk_InHosDate, chk_OutHosDate})
        c->SetEditValue(Variant("False"));
    for (const DatePair& pair : DatePairs()) {
        // Every pair gets the seven days up to the workstation's current date, and DateChecked
        // brings the editors' enabling in line with the boxes just set.
        pair.start->SetEditValue(Variant(today.AddDays(-7)));
        pair.end->SetEditValue(Variant(today));
        DateChecked(pair);
    }
    // This runs after the loop, so only the birth period is widened, to 150 years back up to
    // today.
    cde_BirSrat->SetEditValue(Variant(today.AddYears(-150)));
    // Kind 1 is 姓名. The inpatient number, sex, fee class, region and 内容 are left as they were.
    cic_IDKind->SetEditValue(Variant(1));
}

void Tfrm_VAA_Query::PickArea() {
    TQMDataPicker& picker = DataPicker();
    // PickSimple starts from the typed text; only a confirmed pick replaces the box text with the
    // region's ABU02 name, and the host call's result goes through CheckHostCall.
    if (picker.PickSimple(btn_Area, kAreaScript, kAreaMode, Typed(*btn_Area))) {
        ComPtr<IQMField> field = picker.Field("ABU02");
        std::string name;
        CheckHostCall(field->GetAsString(name), field.Get());
        btn_Area->SetEditValue(Variant(name));
    }
    // The focus moves on whether or not a region was picked.
    SelectNext(btn_Area, true, true);
}

void Tfrm_VAA_Query::ValidateOK(bool& allow) {
    // Unticked periods are not checked; the first empty or reversed date stops the loop, shows the
    // message, focuses that editor and keeps the window open.
    for (const DatePair& pair : DatePairs()) {
        if (!Ticked(*pair.check)) continue;
        auto refuse = [&](const char* text, ui::DateEdit* editor) {
            MsgBox(text, "提示", ui::mb::IconInformation);
            editor->SetFocus();
            allow = false;
        };
        if (pair.start->EditValue().IsNull()) return refuse("查询日期不能为空！", pair.start);
        if (pair.end->EditValue().IsNull()) return refuse("查询日期不能为空！", pair.end);
        // Only the dates are compared, so the same day with different times passes; a start later
        // than the end fails and focuses the start.
        if (pair.end->EditValue().AsDateTime().DateOnly() <
            pair.start->EditValue().AsDateTime().DateOnly())
            return refuse("开始日期不能晚于结束日期！", pair.start);
    }
}

std::string Tfrm_VAA_Query::ConditionText() const {
    auto period = [](const ui::DateEdit* start, const ui::DateEdit* end) {
        // The period uses the editors' displayed text and extends the end to 23:59:59, so the
        // whole last day is included: an end text D becomes 'D 23:59:59'.
        return "'" + start->Text() + "'" + " and " + "'" + end->Text() + " 23:59:59" + "'";
    };
    // The leading " and 1=1 " keeps the result from ever being empty and lets every part begin
    // with " and ".
    std::string text = " and 1=1 ";
    if (Ticked(*chk_InDate)) text += " and VAA75 between " + period(cde_InStart, cde_InEnd);
    if (Ticked(*chk_BirDate)) text += " and VAA12 between " + period(cde_BirSrat, cde_BirEnd);
    if (const std::string number = Typed(*cte_InWardNo); !number.empty())
        text += " and VAA04=" + QuotedStr(number);
    // Sex compares the lookup's key, ABW01; the fee class below compares the displayed text with
    // ABC02, the list field.
    if (const Variant sex = clc_Sex->EditValue(); !sex.IsNull() && !sex.AsText().empty())
        text += " and a.ABW01=" + QuotedStr(sex.AsText());
    if (!clc_FeeStyle->EditValue().IsNull() && !Typed(*clc_FeeStyle).empty())
        text += " and a.ABC02=" + QuotedStr(Typed(*clc_FeeStyle));
    if (const std::string area = Typed(*btn_Area); !area.empty())
        text += " and VAA31=" + QuotedStr(area);
    if (const std::string value = Typed(*cte_Value); !value.empty()) {
        // 内容 counts only when a kind is chosen: a null kind or one outside kIdKinds adds nothing,
        // and kinds 4 and 6 both compare with VAA65.
        const Variant kind = cic_IDKind->EditValue();
        for (const IdKind& k : kIdKinds)
            if (!kind.IsNull() && kind.AsInteger() == k.value)
                text += k.condition + QuotedStr(value);
    }
    if (Ticked(*chk_InHosDate)) text += " and VAE11 between" + period(cde_InhosStrat, cde_InHosEnd);
    if (Ticked(*chk_OutHosDate))
        text += " and b.VAE26 between" + period(cde_OutHosStart, cde_OutHosEnd);
    return text;
}

std::string Tfrm_VAA_Query::ConditionsToSave() const {
    SavedFields fields;
    for (ui::Editor* e : SavedControls()) {
        std::string value;
        // Check boxes save "True" or "False", combo boxes save their value or "-1" for none, and
        // every other control saves its displayed text; Restore reads them back by the same rules,
        // keyed by control name.
        if (dynamic_cast<ui::CheckBox*>(e))
            value = Ticked(*static_cast<ui::CheckBox*>(e)) ? "True" : "False";
        else if (dynamic_cast<ui::LookupComboBox*>(e) || dynamic_cast<ui::ImageComboBox*>(e))
            value = e->EditValue().IsNull() || e->EditValue().AsText().empty()
                        ? "-1"
                        : e->EditValue().AsText();
        else
            value = e->Text();
        fields.emplace_back(e->Name(), value);
    }
    return SavedConditionsXML(fields);
}

void Tfrm_VAA_Query::Restore(const std::string& saved) {
    const auto fields = ReadSavedConditions(saved);
    // A text that cannot be read leaves the controls as they were built, and the defaults are not
    // applied either.
    if (!fields) return;
    // This is set while values go back in, so the 缺省 box's handler does not apply the defaults
    // over them; the catch clears it before the exception continues.
    restoring_ = true;
    try {
        for (ui::Editor* e : SavedControls()) {
            auto found = fields->find(e->Name());
            // A control missing from the saved text keeps its current value.
            if (found == fields->end()) continue;
            const std::string& value = found->second;
            if (dynamic_cast<ui::CheckBox*>(e)) {
                e->SetEditValue(Variant(value == "True" ? "True" : "False"));
            } else if (dynamic_cast<ui::DateEdit*>(e)) {
                // An unreadable date empties the editor instead of failing.
                const std::optional<DateTime> d = DateTime::TryParse(value);
                e->SetEditValue(d ? Variant(*d) : Variant());
            } else if (dynamic_cast<ui::ImageComboBox*>(e)) {
                int64_t n = 0;
                // "-1", or text that is not an integer, leaves the kind empty.
                e->SetEditValue(value != "-1" && TryParseInteger(value, n) ? Variant(n)
                                                                           : Variant());
            } else if (dynamic_cast<ui::LookupComboBox*>(e)) {
                e->SetEditValue(value == "-1" ? Variant() : Variant(value));
            } else {
                e->SetEditValue(Variant(value));
            }
        }
    } catch (...) {
        restoring_ = false;
        throw;
    }
    restoring_ = false;
    // The date editors' enabling is brought in line with the restored boxes in one pass at the
    // end.
    for (const DatePair& pair : DatePairs()) DateChecked(pair);
}

ui::ModalResult EditPatientConditions(std::string& saved, std::string& condition) {
    // The window is made without an owner, so it belongs to this unique_ptr and is destroyed on
    // return.
    std::unique_ptr<Tfrm_VAA_Query> window(&ui::Form::Make<Tfrm_VAA_Query>(nullptr));
    window->SavedConditions = saved;
    const ui::ModalResult result = window->ShowModal();
    // On any result other than OK, saved and condition are left untouched.
    if (result == ui::mr::Ok) {
        condition = window->ConditionText();
        saved = window->ConditionsToSave();
    }
    return result;
}

}  // namespace qm
