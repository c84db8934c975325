/*
 * Turns a user's stored row settings into the flags the admission grid uses. Each value is first
 * made whole, then split on ";" into required, editable and optional visible flags, and each
 * settings row is sorted into a list by its parameter number.
 */
#include "admission/admission_field_settings.h"

#include <vector>

#include "platform/text/strings.h"

namespace qm {

std::string NormalisedRowSetting(std::string_view value) {
    std::string text(value);
    if (text.find(';') == std::string::npos) text += ";1;";
    if (text.size() < 5) text += "1;";
    return text;
}

RowSetting ParseRowSetting(std::string_view normalised) {
    const std::vector<std::string> flags = SplitString(normalised, ';');
    auto flag = [&flags](size_t i) { return i < flags.size() && flags[i] == "1"; };
    RowSetting setting;
    setting.required = flag(0);
    setting.editable = flag(1);
    if (flags.size() > 3) setting.visible = flag(2);
    return setting;
}

void AddFieldSetting(FieldSettings& settings, int32_t param_no, const std::string& name,
                     const std::string& value) {
    // Numbers from 100 to 200, and negative ones, are dropped.
    if (param_no >= 0 && param_no <= 99)
        settings.rows.emplace_back(name, NormalisedRowSetting(value));
    else if (param_no >= 201)
        settings.ime.emplace_back(name, value);
}

}  // namespace qm
