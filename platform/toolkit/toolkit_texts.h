#pragma once
// The toolkit's own texts (validation errors, grid captions). Windows of the module replace
// them with Chinese texts at start-up, as the original's control translation did.

#include <string>
#include <string_view>

namespace qm::ui {

struct ToolkitTexts {
    std::string invalid_input = "Invalid input value";
    std::string invalid_date = "Invalid date";
    std::string group_by_box = "Drag a column header here to group by that column";
    std::string no_data = "<No data to display>";
    std::string check_true = "True";
    std::string check_false = "False";
};

// The texts in use; change them through this reference.
ToolkitTexts& Texts();

// The text in use under its name ("invalid_input", "no_data" ...; the member names above, in
// any case); nullptr for a name the toolkit does not have. Translation tables use these names.
std::string* FindText(std::string_view name);

// Puts the toolkit's own texts back.
void ResetTexts();

}  // namespace qm::ui
