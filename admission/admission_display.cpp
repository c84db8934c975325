// The admission window's field settings (required, editable, visible, input method per row)
// and its display and cursor modes.

#include <algorithm>
#include <memory>

#include "admission/Tfrm_QMPatient_VAE1New.h"
#include "admission/admission_links.h"
#include "data/TCoreDM.h"
#include "frame/TQmApplication.h"
#include "platform/db/query.h"
#include "platform/text/strings.h"
#include "platform/toolkit/application.h"
#include "ui/MsgBox.h"

namespace qm {
namespace {

// Script run by LoadFieldSettings with the user id, kSettingsProduct and settings_key_ as its
// arguments; its rows carry ParamNo, Name and Value.
constexpr int32_t kFieldSettingsScript = 854;
constexpr int32_t kSettingsProduct = 100;

// Linear, case-insensitive search by name where the first match wins. The pointer points into the
// list, so it stays valid only while that list is unchanged. Null when nothing matches.
const std::string* FindSetting(const NameValueList& list, const std::string& name) {
    for (const auto& [key, value] : list)
        if (SameText(key, name)) return &value;
    return nullptr;
}

}  // namespace

// A row counts as required exactly when its header style is S_MustInput, so ApplyFieldSettings and
// SetRequiredStyle decide it by setting that style.
bool Tfrm_QMPatient_VAE1New::IsRequired(const ui::VerticalGridRow& row) const {
    return row.HeaderStyle() == S_MustInput;
}

void Tfrm_QMPatient_VAE1New::LoadFieldSettings() {
    // Cleared first so settings from an earlier load do not linger.
    field_settings_ = {};
    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(false);
    query->SetSQL(
        dm.FormatScript(kFieldSettingsScript, {Variant(QmApplication().GetUserInfo().UserId),
                                               Variant(kSettingsProduct), Variant(settings_key_)}));
    dm.ExecuteQuery(*query, true, 0, "", false, false);
    for (query->First(); !query->Eof(); query->Next()) {
        const Variant& number = query->FieldByName("ParamNo");
        if (number.IsNull()) continue;
        AddFieldSetting(field_settings_, number.AsInteger(), query->FieldByName("Name").AsText(),
                        query->FieldByName("Value").AsText());
    }
}

void Tfrm_QMPatient_VAE1New::ApplyFieldSettings() {
    // The installed input methods are read once; a stored method is applied only if its name is
    // among them.
    const std::vector<std::string> installed = ui::App().GetScreen().Imes();
    // Both maps are rebuilt, so a row no longer in the settings loses its editability mark and its
    // stored visibility.
    editable_marks_.clear();
    settings_visibility_.clear();
    for (ui::VerticalGridRow* row : cvg_InHos->Rows()) {
        if (row->IsCategory()) continue;
        try {
            if (const std::string* value = FindSetting(field_settings_.rows, row->Name())) {
                const RowSetting setting = ParseRowSetting(*value);
                // A row with a stored setting always has its designed style replaced, and it is
                // cleared when the first flag is not "1".
                row->SetHeaderStyle(setting.required ? S_MustInput : nullptr);
                editable_marks_[row] = setting.editable;
                if (setting.visible) {
                    row->SetVisible(*setting.visible);
                    // Remembered so ShowAllRows can reapply the stored visibility after a display
                    // mode has changed rows.
                    settings_visibility_[row] = *setting.visible;
                }
            }
            if (const std::string* ime = FindSetting(field_settings_.ime, row->Name())) {
                const std::string name(Trim(*ime));
                // The test compares strings: "" and "0" both fail it, so either means no input
                // method.
                if (name > "0" &&
                    std::find(installed.begin(), installed.end(), name) != installed.end()) {
                    for (int cell = 0; cell < row->CellCount(); ++cell)
                        if (row->Cell(cell).Properties().HasIme())
                            row->Cell(cell).Properties().SetImeName(name);
                }
            }
        } catch (const Abort&) {
            // An Abort passes through unreported; any other failure is shown with the row's name
            // appended.
            throw;
        } catch (const std::exception& e) {
            // The rows after it stay as designed; the window still opens.
            MsgBox(std::string(e.what()) + row->Name(), "提示", ui::mb::IconError);
            break;
        }
    }
    ApplyCategoryRule();
}

void Tfrm_QMPatient_VAE1New::ApplyEditability(bool all_rows) {
    // Only rows with a mark change. With all_rows every marked row becomes editable; otherwise
    // each takes its stored flag.
    for (const auto& [row, editable] : editable_marks_) {
        const bool value = all_rows || editable;
        // The age row holds the number and the unit; the mark is on its number.
        if (row == col_Age)
            row->Cell(0).SetEditing(value);
        else
            row->Options().editing = value;
    }
}

// A category is shown only when at least one direct child is visible, so this must run after any
// change to row visibility.
void Tfrm_QMPatient_VAE1New::ApplyCategoryRule() {
    for (ui::VerticalGridRow* row : cvg_InHos->Rows()) {
        if (!row->IsCategory()) continue;
        bool any = false;
        for (ui::VerticalGridRow* child : row->Children()) any = any || child->Visible();
        row->SetVisible(any);
    }
}

void Tfrm_QMPatient_VAE1New::ShowInsuranceRows(bool shown) {
    for (ui::VerticalGridRow* category : {cat_Insurance, cat_InsuranceMore})
        for (ui::VerticalGridRow* row : category->Children())
            row->SetVisible(shown && row != col_IAC03 && row != col_IAC02);
}

void Tfrm_QMPatient_VAE1New::ShowAllRows() {
    // Rows the required-only mode hid come back first. The stored visibility is then reapplied, so
    // rows the settings hide stay hidden.
    for (ui::VerticalGridRow* row : hidden_by_mode_) row->SetVisible(true);
    hidden_by_mode_.clear();
    for (const auto& [row, visible] : settings_visibility_) row->SetVisible(visible);
    ShowInsuranceRows(insurance_enabled_);
    ApplyStateEditability();
    ApplyCategoryRule();
}

void Tfrm_QMPatient_VAE1New::ShowRequiredRows() {
    for (ui::VerticalGridRow* row : cvg_InHos->Rows()) {
        // Only rows visible now are hidden and recorded, so ShowAllRows shows just those again and
        // not rows hidden for another reason.
        if (row->IsCategory() || row == col_search || IsRequired(*row) || !row->Visible()) continue;
        row->SetVisible(false);
        hidden_by_mode_.push_back(row);
    }
    ApplyCategoryRule();
    // The insurance rows are forced back after the category rule, because they show in this mode
    // whether required or not.
    if (insurance_enabled_) {
        ShowInsuranceRows(true);
        cat_Insurance->SetVisible(true);
        cat_InsuranceMore->SetVisible(true);
    }
}

void Tfrm_QMPatient_VAE1New::VisitRows(bool all) {
    for (ui::VerticalGridRow* row : cvg_InHos->Rows())
        row->SetTabStop(!row->IsCategory() && (all || IsRequired(*row)));
}

void Tfrm_QMPatient_VAE1New::OpenFieldSettingsWindow() {
    const AdmissionWindowLinks& links = AdmissionLinks();
    if (!links.OpenFieldSettings) {
        MsgBox(MissingWindowText("窗口(必输项目设置)"), "提示", ui::mb::IconWarning);
        return;
    }
    // Any settings key other than 104004 opens the settings window in its observation form.
    const bool observation = settings_key_ != 104004;
    if (links.OpenFieldSettings(field_settings_, observation) == ui::mr::Ok) btn_Refresh->Click();
}

}  // namespace qm
