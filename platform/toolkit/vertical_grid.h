#pragma once
// The vertical grid: one record shown as rows of caption and value, grouped under category
// rows. Editor rows hold one value cell, multi-editor rows several (the age number and its
// unit). A bound grid shows the current record of a data source; an unbound one keeps its
// values in the cells.
//
// The focused cell is edited in place: typing makes an entry; leaving the cell (focusing
// another row, Enter, Tab, leaving the grid, or posting the table) validates the entry with
// the cell's editor properties and writes it. A refused entry keeps the focus on its row and
// shows the error text. With GoToNextCellOnEnter, Enter moves to the next tab stop: the next
// shown editor cell whose row is a tab stop (categories never are).

#include <memory>
#include <string>
#include <vector>

#include "platform/memtable/data_source.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/edit_entry.h"
#include "platform/toolkit/edit_properties.h"
#include "platform/toolkit/field_link.h"
#include "platform/toolkit/style.h"

namespace qm {
class Field;
class MemTable;
}  // namespace qm

namespace qm::ui {

class VerticalGrid;
class VerticalGridRow;

struct RowOptions {
    bool editing = true;
    bool tab_stop = true;
    bool focusing = true;
    bool show_edit_buttons = true;
};

// A value cell of an editor row.
class RowCell {
public:
    RowCell() : properties_(std::make_unique<TextEditProperties>()) {}

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    const std::string& FieldName() const { return link_.FieldName(); }
    void SetFieldName(std::string name) { link_.Bind(link_.Source(), std::move(name), nullptr); }
    EditProperties& Properties() const { return *properties_; }
    template <class P>
    P& SetProperties() {
        auto p = std::make_unique<P>();
        P& ref = *p;
        properties_ = std::move(p);
        return ref;
    }
    bool Editing() const { return editing_; }
    void SetEditing(bool value) { editing_ = value; }
    int Width() const { return width_; }
    void SetWidth(int width) { width_ = width; }

private:
    friend class VerticalGrid;
    std::string caption_;
    FieldLink link_;  // the field of a bound grid's table (the grid passes on the notices)
    std::unique_ptr<EditProperties> properties_;
    bool editing_ = true;
    int width_ = 0;
    Variant value_;  // unbound grids
};

struct RowDef {
    std::string name{};
    std::string caption{};
    std::string field{};
    VerticalGridRow* parent = nullptr;  // the category it sits under
    bool visible = true;
    bool tab_stop = true;
    bool editing = true;
    bool expanded = true;
    Style* header_style = nullptr;
    std::string hint{};
    int64_t tag = 0;
    int height = 0;  // 0: the grid's row height
};

struct CellDef {
    std::string caption{};
    std::string field{};
    bool editing = true;
    int width = 0;
};

enum class RowKind : uint8_t { Category, Editor, MultiEditor };

class VerticalGridRow : public Component {
public:
    VerticalGridRow(Component* owner, RowKind kind);
    ~VerticalGridRow() override;

    std::string ClassName() const override;
    std::string Kind() const override;

    RowKind GetRowKind() const { return kind_; }
    bool IsCategory() const { return kind_ == RowKind::Category; }
    VerticalGrid* Grid() const { return grid_; }

    // The header's caption (a multi-editor row shows its cells' captions).
    std::string Caption() const;
    void SetCaption(std::string caption);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Expanded() const { return expanded_; }
    void SetExpanded(bool expanded);
    RowOptions& Options() { return options_; }
    const RowOptions& Options() const { return options_; }
    bool TabStop() const { return options_.tab_stop; }
    void SetTabStop(bool value) { options_.tab_stop = value; }
    Style* HeaderStyle() const { return header_style_; }
    void SetHeaderStyle(Style* style);
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string hint) { hint_ = std::move(hint); }
    int Height() const { return height_; }
    void SetHeight(int height) { height_ = height; }

    VerticalGridRow* Parent() const { return parent_; }
    const std::vector<VerticalGridRow*>& Children() const { return children_; }
    // Depth under categories (0 at the top).
    int Level() const;

    int CellCount() const { return static_cast<int>(cells_.size()); }
    RowCell& Cell(int index = 0) const;
    // The first cell's properties (editor rows).
    EditProperties& Properties() const { return Cell(0).Properties(); }
    template <class P>
    P& SetProperties() {
        return Cell(0).SetProperties<P>();
    }
    RowCell& AddCell(const CellDef& def);

    bool DescribedByAnother() const override { return grid_ != nullptr; }
    Description Describe() const override;

protected:
    void Publish(PropertyTable& table) const override;
    void Notification(Component* removed) override;

private:
    friend class VerticalGrid;
    RowKind kind_;
    VerticalGrid* grid_ = nullptr;
    std::string caption_;
    bool visible_ = true;
    bool expanded_ = true;
    RowOptions options_;
    Style* header_style_ = nullptr;
    std::string hint_;
    int height_ = 0;
    VerticalGridRow* parent_ = nullptr;
    std::vector<VerticalGridRow*> children_;
    std::vector<std::unique_ptr<RowCell>> cells_;
};

struct VerticalGridBehavior {
    bool go_to_next_cell_on_enter = false;
    bool go_to_next_cell_on_tab = false;
    bool always_show_editor = false;
};

struct VerticalGridData {
    bool editing = true;
    bool appending = false;
    bool inserting = false;
    bool deleting = false;
};

class VerticalGrid : public WinControl {
public:
    explicit VerticalGrid(Component* owner);
    ~VerticalGrid() override;

    std::string ClassName() const override;
    std::string Kind() const override { return "vertical_grid"; }

    // ---- Data
    void SetDataSource(DataSource* source);
    DataSource* GetDataSource() const { return source_; }
    MemTable* Table() const;

    // ---- Rows (components of the grid's owner, named by their declaration), in display order.
    VerticalGridRow& AddCategory(const RowDef& def);
    template <class P = TextEditProperties>
    VerticalGridRow& AddEditorRow(const RowDef& def) {
        VerticalGridRow& row = AddRow(RowKind::Editor, def);
        row.SetProperties<P>();
        return row;
    }
    VerticalGridRow& AddMultiEditorRow(const RowDef& def, const std::vector<CellDef>& cells);
    // Every row, each category followed by what it holds.
    const std::vector<VerticalGridRow*>& Rows() const { return rows_; }
    // A row is shown when it and every category above it are visible and those are expanded.
    bool RowShown(const VerticalGridRow& row) const;
    std::vector<VerticalGridRow*> ShownRows() const;

    VerticalGridBehavior& OptionsBehavior() { return behavior_; }
    VerticalGridData& OptionsData() { return data_; }

    // ---- Values
    Variant CellValue(const VerticalGridRow& row, int cell = 0) const;
    std::string CellDisplayText(const VerticalGridRow& row, int cell = 0) const;
    // Sets a cell's value from code (a bound cell writes its field).
    void SetCellValue(VerticalGridRow& row, int cell, const Variant& value);
    Field* CellField(const VerticalGridRow& row, int cell = 0) const;
    bool CellEditable(const VerticalGridRow& row, int cell = 0) const;

    // ---- Focus
    VerticalGridRow* FocusedRow() const { return focused_; }
    int FocusedCellIndex() const { return focused_cell_; }
    // Posts the focused cell's entry, then focuses the row's cell; OnFocusedRowChanged runs
    // when the row changed. Answers false (having shown the error) when the entry was refused.
    // Raises Error for a row that is not shown or a cell it does not have.
    bool FocusRow(VerticalGridRow* row, int cell = 0);
    // The next (or previous) tab-stop cell after the focused one; nullptr when none.
    VerticalGridRow* NextTabStop(bool forward, int* cell_out = nullptr) const;
    // Posts and moves to the next tab stop; answers whether the focus moved.
    bool GoToNextCell(bool forward = true);
    Event<VerticalGrid&, VerticalGridRow*, VerticalGridRow*> OnFocusedRowChanged;

    // ---- Editing the focused cell
    // What the focused cell shows: the entry while one is made, else its display text.
    std::string EditingText() const;
    bool Modified() const { return entry_.Modified(); }
    const Variant& Entry() const { return entry_.Value(); }
    // Typing into the focused cell; raises Error when it cannot be edited.
    void SetEditText(std::string_view text);
    // Choosing a value in the focused cell (check box, combo item).
    void SetEntry(const Variant& entry);
    // Validates and writes the focused cell's entry; see Editor::ValidateEdit.
    bool PostEditValue(bool raise = false);
    void CancelEdit();
    // A button of a row's editor.
    void ClickButton(VerticalGridRow& row, int cell, int button);
    // After an entry became a cell's value.
    Event<VerticalGrid&, VerticalGridRow&> OnEditValueChanged;

    // ---- Geometry (client coordinates)
    int RowHeaderWidth() const { return header_width_; }
    void SetRowHeaderWidth(int width) { header_width_ = width; }
    int DefaultRowHeight() const;
    // The row's rectangle, empty when the row is not shown or scrolled out of view.
    Rect RowRect(const VerticalGridRow& row) const;
    // The value area of a cell.
    Rect CellRect(const VerticalGridRow& row, int cell = 0) const;
    int TopRowIndex() const { return top_row_; }
    void MakeRowVisible(const VerticalGridRow& row);

    // ---- Input
    bool WantsKey(Key key, ShiftState shift) const override;
    void KeyDown(Key& key, ShiftState shift) override;
    void KeyPress(char& ch) override;
    bool InsertText(std::string_view text) override;
    bool DoExit() override;

    Description Describe() const override;

protected:
    void Notification(Component* removed) override;

private:
    friend class VerticalGridRow;
    VerticalGridRow& AddRow(RowKind kind, const RowDef& def);
    void RowDestroyed(VerticalGridRow* row);
    void RowVisibilityChanged();
    void WriteCell(VerticalGridRow& row, int cell, const Variant& value);
    void OnNotice(const DataChange& change);
    bool ReportRefusal();
    bool FocusableCell(const VerticalGridRow& row) const;
    void BindCells(VerticalGridRow& row);
    // Whether the grid is writing one of its cells into the table (the notices that writing
    // raises are its own).
    bool WritingCell() const;
    bool FocusedCellBreaksLine() const;

    DataSource* source_ = nullptr;
    DataSubscription subscription_;
    std::vector<VerticalGridRow*> rows_;
    VerticalGridBehavior behavior_;
    VerticalGridData data_;
    VerticalGridRow* focused_ = nullptr;
    int focused_cell_ = 0;
    int writing_cells_ = 0;
    EditEntry entry_;  // of the focused cell
    int header_width_ = 100;
    int top_row_ = 0;
};

}  // namespace qm::ui
