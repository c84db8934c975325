#pragma once
// Each user's settings for the rows of the admission registration: which rows are required,
// editable and visible ("required;editable;visible;", "1" meaning yes) and the input method a
// row switches to. Stored as user parameters of the window's settings key; parameter numbers
// 0-99 hold rows, 201 and above input methods.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/name_value_lines.h"

namespace qm {

struct RowSetting {
    bool required = false;
    bool editable = true;
    std::optional<bool> visible;  // none: as designed
};

// A stored value made whole: without ";" it gains ";1;", and one still shorter than five
// characters gains "1;"; so "" means ";1;1;" and "1" means "1;1;1;".
std::string NormalisedRowSetting(std::string_view value);
// The flags of a normalised value; visibility counts only when a ";" closes the third flag.
RowSetting ParseRowSetting(std::string_view normalised);

struct FieldSettings {
    NameValueList rows;  // row component name -> normalised value
    NameValueList ime;   // row component name -> input method
};

// Sorts the rows (ParamNo, Name, Value) of the settings script into the two lists.
void AddFieldSetting(FieldSettings& settings, int32_t param_no, const std::string& name,
                     const std::string& value);

}  // namespace qm
