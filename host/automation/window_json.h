#pragma once
// Windows as data for the automation protocol: a form's description (its components, values,
// visibility, focus, rows) and the header by which a client names the window again.

#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace qm::ui {
class Form;
}

namespace qm::host {

// The open windows, released ones left out.
std::vector<ui::Form*> OpenWindows();
// Handle, class, caption, name, modal and, for a message box, its text and buttons.
nlohmann::json WindowHeader(const ui::Form& form);
// The header with the whole description of the window and whether it is active.
nlohmann::json WindowJson(const ui::Form& form);

}  // namespace qm::host
