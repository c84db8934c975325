/*
 * Adds categories and editor rows to one vertical grid. Every row is named "col_" plus its field,
 * and the row is answered so callers can nest rows under it or adjust it. Button rows carry a
 * lookup button whose click runs a plain callback, and AddClearButton can add a second button to
 * them.
 */
#include "ui/editor_rows.h"

#include <utility>

namespace qm {

ui::VerticalGridRow* EditorRows::Category(const char* name, const char* caption, bool visible) {
    // Answers the address of the row the grid stores, so it serves as a parent for later rows.
    return &grid_.AddCategory({.name = name, .caption = caption, .visible = visible});
}

ui::VerticalGridRow* EditorRows::Text(ui::VerticalGridRow* parent, const char* field,
                                      const char* caption, int max_length, ui::Style* style) {
    ui::VerticalGridRow& row = grid_.AddEditorRow({.name = std::string("col_") + field,
                                                   .caption = caption,
                                                   .field = field,
                                                   .parent = parent,
                                                   .header_style = style});
    // The limit is set even when it is 0.
    row.Properties().SetMaxLength(max_length);
    return &row;
}

ui::VerticalGridRow* EditorRows::ReadOnly(ui::VerticalGridRow* parent, const char* field,
                                          const char* caption) {
    // Built as an unlimited, unstyled text row, then switched to read-only.
    ui::VerticalGridRow* row = Text(parent, field, caption);
    row->Properties().SetReadOnly(true);
    return row;
}

ui::VerticalGridRow* EditorRows::Masked(ui::VerticalGridRow* parent, const char* field,
                                        const char* caption, const char* mask, int max_length) {
    ui::VerticalGridRow& row =
        grid_.AddEditorRow<ui::MaskEditProperties>({.name = std::string("col_") + field,
                                                    .caption = caption,
                                                    .field = field,
                                                    .parent = parent});
    // The cast is valid only because the row was added with MaskEditProperties as its editor type.
    auto& p = static_cast<ui::MaskEditProperties&>(row.Properties());
    p.SetEditMask(mask);
    p.SetMaxLength(max_length);
    return &row;
}

ui::VerticalGridRow* EditorRows::Button(ui::VerticalGridRow* parent, const char* field,
                                        const char* caption, std::function<void()> click,
                                        ui::Style* style, int64_t tag) {
    ui::VerticalGridRow& row =
        grid_.AddEditorRow<ui::ButtonEditProperties>({.name = std::string("col_") + field,
                                                      .caption = caption,
                                                      .field = field,
                                                      .parent = parent,
                                                      .header_style = style,
                                                      .tag = tag});
    if (click) {
        auto& p = static_cast<ui::ButtonEditProperties&>(row.Properties());
        // Buttons()[0] is the row's first button, the lookup one. The wrapper drops the component
        // argument, and an empty `click` leaves that button without a handler.
        p.Buttons()[0].on_click = [click = std::move(click)](ui::Component&) { click(); };
    }
    return &row;
}

void EditorRows::AddClearButton(ui::VerticalGridRow* row, std::function<void()> clear) {
    // The row must have been built by Button, since the cast assumes ButtonEditProperties; the new
    // button comes after the lookup one.
    auto& p = static_cast<ui::ButtonEditProperties&>(row->Properties());
    p.AddButton({.kind = ui::ButtonKind::Text,
                 .caption = "×",
                 .on_click = [clear = std::move(clear)](ui::Component&) { clear(); }});
}

}  // namespace qm
