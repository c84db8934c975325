// Entry on the front page: the lookups that fill the record and the grids' rows, the diagnosis
// slots and the other diagnoses in the three input modes, and the checks of typed dates.

#include "data/TCoreDM.h"
#include "data/TQMDataPicker.h"
#include "frontpage/TfrmQMPatient_VAM1_Edit.h"
#include "platform/text/datetime.h"
#include "platform/text/error.h"
#include "platform/text/sql_text.h"
#include "platform/text/strings.h"

namespace qm {
namespace {

// The dictionary lookup serves every code lookup and the dictionary mode of every name lookup;
// kAliasPicker serves the alias mode only.
constexpr int32_t kDiagnosisPicker = 8027;
constexpr int32_t kAliasPicker = 1757;
// Raised by CheckOtherDiagnosis, which stops the post of a row with a blank name.
constexpr const char* kNoDischargeDiagnosis = "出院诊断不能为空!";

// A row's class decides the kinds its diagnosis lookup offers.
std::string KindsOfClass(const MemTable& table, bool traditional) {
    // Example: a row whose VAO11 is "7" offers 'Y' in either mode; otherwise a traditional row
    // gets 'B' and a western row 'D','M'. The text keeps its quotes and goes to the picker as one
    // argument.
    const Field* cls = table.FindField("VAO11");
    if (cls && !cls->IsNull() && cls->AsString() == "7") return "'Y'";
    return traditional ? "'B'" : "'D','M'";
}

// Makes a browsing table writable: it appends when the table is empty and edits the current row
// otherwise. A table already editing or inserting is left as it is, so its pending changes go into
// the next post.
void EditRow(MemTable& table) {
    if (table.State() == DataSetState::Browse) {
        if (table.IsEmpty())
            table.Append();
        else
            table.Edit();
    }
}

}  // namespace

std::string TfrmQMPatient_VAM1_Edit::SearchText(ui::VerticalGrid& grid) const {
    return grid.EditingText();
}

std::string TfrmQMPatient_VAM1_Edit::CellText(ui::GridTableView& view) const {
    ui::GridColumn* column = view.FocusedColumn();
    const int record = view.FocusedRecordIndex();
    // Gives empty text when no column or no record (index -1) is focused, and also for a null
    // cell.
    if (!column || record < 0) return {};
    const Variant value = view.Value(record, *column);
    return value.IsNull() ? std::string() : value.AsText();
}

void TfrmQMPatient_VAM1_Edit::PickIntoRecord(ui::VerticalGrid& grid, int32_t script, ArgsOf args,
                                             int32_t mode, std::vector<Copy> copies) {
    // The search text is read before Pick, so the picker opens on what the user typed.
    const std::string search = SearchText(grid);
    if (!DataPicker().Pick(&grid, script, "", Variant(), args ? args() : std::vector<Variant>{},
                           {}, "", mode, search)) {
        // A cancelled pick leaves the record untouched and only returns focus to the grid.
        FocusControl(&grid);
        return;
    }
    // The grid's typed text is discarded first, so the record holds the picked values rather than
    // the typed ones.
    grid.CancelEdit();
    EditRecord();
    // Each copy reads the picked field named by from and writes it to the record field named by
    // to; the record is posted at once.
    for (const Copy& c : copies) kbm_MedicalCase.FieldByName(c.to).SetAsString(PickedText(c.from));
    kbm_MedicalCase.Post();
    FocusControl(&grid);
}

void TfrmQMPatient_VAM1_Edit::PickIntoRow(ui::GridTableView& view, int32_t script, ArgsOf args,
                                          int32_t mode, std::vector<Copy> copies) {
    MemTable* table = view.Table();
    // A view without a table does nothing.
    if (!table) return;
    const std::string search = CellText(view);
    if (!DataPicker().Pick(view.GetGrid(), script, "", Variant(),
                           args ? args() : std::vector<Variant>{}, {}, "", mode, search))
        return;
    EditRow(*table);
    for (const Copy& c : copies) {
        Field& to = table->FieldByName(c.to);
        const std::string text = PickedText(c.from);
        // Empty picked text stores null in the row rather than an empty string.
        if (text.empty())
            to.SetValue(Variant());
        else
            to.SetAsString(text);
    }
    table->Post();
}

// ---- Diagnosis slots

void TfrmQMPatient_VAM1_Edit::SlotName(ui::VerticalGrid& grid, char slot, const char* kinds,
                                       bool traditional) {
    const std::string letter(1, slot);
    // Example: slot 'A' works on BAK01A, BAK05A and ICD10A.
    const std::string id = "BAK01" + letter, name = "BAK05" + letter, code = "ICD10" + letter;
    const std::string typed = SearchText(grid);
    // The syndrome comes from the dictionary whatever the mode.
    const int mode = slot == 'G' ? kDiagnoseByDictionary : DiagnosisMode();
    TQMDataPicker& picker = DataPicker();
    if (mode == kDiagnoseByDictionary) {
        // Slot 'G' opens the full list; every other slot searches with the typed text.
        if (picker.Pick(&grid, kDiagnosisPicker, "", Variant(), {Variant(kinds)}, {}, "",
                        slot == 'G' ? kPickAllMode : kPickListMode, typed)) {
            grid.CancelEdit();
            EditRecord();
            // A dictionary pick sets the id, the name and the code together.
            kbm_MedicalCase.FieldByName(id).SetValue(Variant(PickedInteger("BAK01")));
            kbm_MedicalCase.FieldByName(name).SetAsString(PickedText("BAK05"));
            kbm_MedicalCase.FieldByName(code).SetAsString(PickedText("BAK02"));
            kbm_MedicalCase.Post();
        }
    } else if (mode == kDiagnoseByAlias) {
        // The alias search wraps the typed text in % on both sides and quotes it as an SQL
        // literal; 2 asks for traditional aliases and 1 for western ones.
        const std::vector<Variant> args = {Variant(QuotedStr("%" + typed + "%")),
                                           Variant(traditional ? 2 : 1)};
        if (picker.Pick(&grid, kAliasPicker, "", Variant(), args, {Variant(typed)}, "CAM04",
                        kPickListMode, typed)) {
            grid.CancelEdit();
            EditRecord();
            // An alias of its own names the diagnosis without a dictionary entry.
            if (!PickedText("BAK01").empty()) {
                kbm_MedicalCase.FieldByName(id).SetValue(Variant(PickedInteger("BAK01")));
                kbm_MedicalCase.FieldByName(code).SetAsString(PickedText("BAK02"));
            }
            kbm_MedicalCase.FieldByName(name).SetAsString(PickedText("CAM04"));
            kbm_MedicalCase.Post();
        }
    } else {
        // Text mode stores the typed text as the name without a lookup; the id and the code keep
        // their earlier values.
        grid.CancelEdit();
        EditRecord();
        kbm_MedicalCase.FieldByName(name).SetAsString(typed);
        kbm_MedicalCase.Post();
    }
    FocusControl(&grid);
}

void TfrmQMPatient_VAM1_Edit::SlotCode(ui::VerticalGrid& grid, char slot, const char* kinds) {
    const std::string letter(1, slot);
    // A code always comes from the dictionary, whatever the mode, and the slot's name is left as
    // it is.
    if (!DataPicker().Pick(&grid, kDiagnosisPicker, "", Variant(), {Variant(kinds)}, {}, "",
                           kPickListMode, SearchText(grid))) {
        FocusControl(&grid);
        return;
    }
    grid.CancelEdit();
    EditRecord();
    kbm_MedicalCase.FieldByName("BAK01" + letter).SetValue(Variant(PickedInteger("BAK01")));
    kbm_MedicalCase.FieldByName("ICD10" + letter).SetAsString(PickedText("BAK02"));
    kbm_MedicalCase.Post();
    FocusControl(&grid);
}

// ---- Other diagnoses

void TfrmQMPatient_VAM1_Edit::NewOtherDiagnosis(MemTable& table, bool traditional) {
    // VAO10 is the only default that differs between the western and traditional tables; the
    // others are the same for every new row.
    table.FieldByName("VAA07").SetValue(Variant(StayId));
    table.FieldByName("VAF01").SetValue(Variant(0));
    table.FieldByName("ACF01").SetValue(Variant(3));
    table.FieldByName("VAO10").SetValue(Variant(traditional ? 1 : 0));
    table.FieldByName("VAO11").SetValue(Variant(3));
}

void TfrmQMPatient_VAM1_Edit::CheckOtherDiagnosis(MemTable& table) {
    // A blank or spaces-only name raises before the stay id and VAO07 are written, so the post
    // stops and the row stays unchanged.
    if (Trim(table.FieldByName("BAK05").AsString()).empty()) throw Error(kNoDischargeDiagnosis);
    table.FieldByName("VAA07").SetValue(Variant(StayId));
    table.FieldByName("VAO07").SetValue(Variant(1));
}

void TfrmQMPatient_VAM1_Edit::OtherDiagnosisName(ui::GridTableView& view, bool traditional) {
    MemTable& table = *view.Table();
    // The typed text is read before the mode is checked, because text mode stores it directly.
    const std::string typed = CellText(view);
    TQMDataPicker& picker = DataPicker();
    switch (DiagnosisMode()) {
        case kDiagnoseByDictionary:
            if (!picker.Pick(view.GetGrid(), kDiagnosisPicker, "", Variant(),
                             {Variant(KindsOfClass(table, traditional))}, {}, "", kPickListMode, typed))
                return;
            EditRow(table);
            table.FieldByName("BAK01A").SetValue(Variant(PickedInteger("BAK01")));
            table.FieldByName("BAK02").SetAsString(PickedText("BAK02"));
            table.FieldByName("BAK05").SetAsString(PickedText("BAK05"));
            break;
        case kDiagnoseByAlias:
            if (!picker.Pick(view.GetGrid(), kAliasPicker, "", Variant(),
                             {Variant(QuotedStr("%" + typed + "%")), Variant(traditional ? 2 : 1)},
                             {Variant(typed)}, "CAM04", kPickListMode, typed))
                return;
            EditRow(table);
            // As in the record slots, an alias without a dictionary entry sets only the name.
            if (!PickedText("BAK01").empty()) {
                table.FieldByName("BAK01A").SetValue(Variant(PickedInteger("BAK01")));
                table.FieldByName("BAK02").SetAsString(PickedText("BAK02"));
            }
            table.FieldByName("BAK05").SetAsString(PickedText("CAM04"));
            break;
        default:
            // Any mode other than the first two, kDiagnoseByText included, stores the typed text
            // as the name.
            EditRow(table);
            table.FieldByName("BAK05").SetAsString(typed);
            break;
    }
    // One post follows whichever mode changed the row; a cancelled pick returns earlier, so
    // nothing is posted.
    table.Post();
}

void TfrmQMPatient_VAM1_Edit::OtherDiagnosisCode(ui::GridTableView& view, bool traditional) {
    MemTable& table = *view.Table();
    if (!DataPicker().Pick(view.GetGrid(), kDiagnosisPicker, "", Variant(),
                           {Variant(KindsOfClass(table, traditional))}, {}, "", kPickListMode,
                           CellText(view)))
        return;
    EditRow(table);
    table.FieldByName("BAK01A").SetValue(Variant(PickedInteger("BAK01")));
    table.FieldByName("BAK02").SetAsString(PickedText("BAK02"));
    table.Post();
}

// A code typed into the cell stands as typed; clearing it unties the row from the dictionary
// but keeps the name.
void TfrmQMPatient_VAM1_Edit::OtherDiagnosisCodeTyped(MemTable& table) {
    EditRow(table);
    // Example: a code of only spaces counts as empty and resets BAK01A to 0; BAK02 itself is not
    // changed.
    if (Trim(table.FieldByName("BAK02").AsString()).empty())
        table.FieldByName("BAK01A").SetValue(Variant(0));
    table.Post();
}

// ---- Typed dates

void TfrmQMPatient_VAM1_Edit::ValidateDate(ui::ValidateArgs& args) {
    // Null and non-text values pass, so only typed text is checked.
    if (args.display_value.IsNull()) return;
    if (args.display_value.Type() != VarType::Text) return;
    const std::string text(Trim(args.display_value.AsText()));
    // Blank text passes, so a date can be cleared.
    if (text.empty()) return;
    // Text that does not parse marks the value invalid and puts the text into the message; the
    // value itself is not changed here.
    if (!DateTime::TryParse(text)) {
        args.error = true;
        args.error_text = "日期[" + text + "]有误，请检查！";
    }
}

}  // namespace qm
