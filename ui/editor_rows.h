#pragma once
// Building the editor rows of a record window's vertical grid: each row is the component
// "col_<field>" bound to the field, under its category.

#include <functional>
#include <string>

#include "platform/toolkit/style.h"
#include "platform/toolkit/vertical_grid.h"

namespace qm {

// Masks of the record windows' rows: a telephone number with an optional area code, and an
// e-mail address.
inline constexpr const char* kPhoneMask =
    R"(((\(\d{3}\))|(\d{3}\-))?(\(0\d{2,3}\)|0\d{2,3}-)?[1-9]\d{6,7})";
inline constexpr const char* kMailMask = R"(\w+@\w+\.\w+)";

class EditorRows {
public:
    explicit EditorRows(ui::VerticalGrid& grid) : grid_(grid) {}

    ui::VerticalGridRow* Category(const char* name, const char* caption, bool visible = true);
    // A text row; max_length 0 is unlimited, `style` the header's (the required style).
    ui::VerticalGridRow* Text(ui::VerticalGridRow* parent, const char* field, const char* caption,
                              int max_length = 0, ui::Style* style = nullptr);
    ui::VerticalGridRow* ReadOnly(ui::VerticalGridRow* parent, const char* field,
                                  const char* caption);
    // A text row that takes only what the regular expression matches.
    ui::VerticalGridRow* Masked(ui::VerticalGridRow* parent, const char* field, const char* caption,
                                const char* mask, int max_length = 0);
    // A row with a lookup button ("…") that runs `click`; `tag` is the row's.
    ui::VerticalGridRow* Button(ui::VerticalGridRow* parent, const char* field, const char* caption,
                                std::function<void()> click, ui::Style* style = nullptr,
                                int64_t tag = 0);
    // A second button "×" on a button row.
    static void AddClearButton(ui::VerticalGridRow* row, std::function<void()> clear);

private:
    ui::VerticalGrid& grid_;
};

}  // namespace qm
