/*
 * Fills an image combo box from a statement's result. The query runs through the data module, the
 * value, text and optional flag columns are looked up once, and each row becomes an item. The
 * short form passes no flag field and throws the default away.
 */
#include "data/image_combo_fill.h"

#include "platform/text/error.h"
#include "platform/toolkit/choice_properties.h"

namespace qm {

void FillImageComboFromSQL(TCoreDM& dm, ui::EditProperties* properties, const std::string& sql,
                           const std::string& value_field, const std::string& text_field) {
    Variant unused;
    FillImageComboFromSQL(dm, properties, sql, value_field, text_field, "", unused);
}

void FillImageComboFromSQL(TCoreDM& dm, ui::EditProperties* properties, const std::string& sql,
                           const std::string& value_field, const std::string& text_field,
                           const std::string& default_flag_field, Variant& default_value) {
    // Properties of any other kind, or null, are refused before the query runs.
    auto* combo = dynamic_cast<ui::ImageComboBoxProperties*>(properties);
    if (!combo) throw Error("无效的下拉列表.");
    std::unique_ptr<Query> query = dm.NewQuery(false);
    query->SetSQL(sql);
    dm.ExecuteQuery(*query, true, 0, "", true, true);

    const ResultSet& result = query->Result();
    const int value_column = result.FindColumn(value_field);
    const int text_column = result.FindColumn(text_field);
    // Both required columns are checked before the items are cleared, so a missing column leaves
    // the old items in place.
    if (value_column < 0) query->FieldByName(value_field);  // raises the field-not-found error
    if (text_column < 0) query->FieldByName(text_field);
    // A missing flag column is not an error. It gives -1, and default_value stays untouched.
    const int flag_column = default_flag_field.empty() ? -1 : result.FindColumn(default_flag_field);

    combo->Items().clear();
    for (const std::vector<Variant>& row : result.rows) {
        Variant value(row[value_column].AsText());
        // When several rows carry the flag "1", the last of them sets the default.
        if (flag_column >= 0 && row[flag_column].AsText() == "1") default_value = value;
        combo->AddItem(row[text_column].AsText(), std::move(value));
    }
}

}  // namespace qm
