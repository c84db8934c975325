#pragma once
// Filling an image combo box with the rows of a statement: one item per row.

#include <string>

#include "data/TCoreDM.h"
#include "platform/toolkit/edit_properties.h"

namespace qm {

// Clears the items and adds one per row of `sql` (the standard open): description from
// text_field, value from value_field as text. Raises "无效的下拉列表." when the properties are
// not an image combo box's.
void FillImageComboFromSQL(TCoreDM& dm, ui::EditProperties* properties, const std::string& sql,
                           const std::string& value_field, const std::string& text_field);
// The same; the value of the row whose default_flag_field is "1" goes to default_value
// (untouched when no row has the flag or the result has no such column).
void FillImageComboFromSQL(TCoreDM& dm, ui::EditProperties* properties, const std::string& sql,
                           const std::string& value_field, const std::string& text_field,
                           const std::string& default_flag_field, Variant& default_value);

}  // namespace qm
