// The person's operations on the views of data: grids, vertical grids, tree lists and page
// controls. Each first checks that a person could reach what it names (the control, and the row,
// record, node or page inside it), then delivers the act as a click or key would.

#include "platform/text/strings.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/page_control.h"
#include "platform/toolkit/tree_list.h"
#include "platform/toolkit/user_input.h"
#include "platform/toolkit/vertical_grid.h"

namespace qm::ui {

// Skips the move when the control or one of its children already has the focus, such as a grid
// whose in-place editor is active. A refusal by the control that had the focus becomes an Error.
void UserInput::TakeFocus(WinControl& control) {
    if (!control.ContainsFocus() && !Focus(control)) {
        throw Error("Control " + control.Name() + " could not take the focus");
    }
}

// ---- Editors

void UserInput::Clear(Editor& editor) {
    // Editors that take text are cleared by typing an empty string, with Type's checks. The others
    // get an empty entry after the checks below.
    if (editor.Properties().TakesText()) return Type(editor, "");
    CheckReachable(editor);
    // A read-only editor refuses before the focus moves, so a refusal leaves the focus where it
    // was.
    if (editor.ReadOnly()) throw Error("Editor " + editor.Name() + " is read-only");
    TakeFocus(editor);
    Deliver([&] { editor.SetEntry(Variant()); });
}

void UserInput::ClickButton(Editor& editor, int button) {
    // Only button editors have buttons. The index is checked before any focus change, e.g. with
    // two buttons 0 and 1 pass and 2 raises.
    auto* buttons = dynamic_cast<ButtonEditProperties*>(&editor.Properties());
    if (!buttons || button < 0 || button >= static_cast<int>(buttons->Buttons().size())) {
        throw Error("Editor " + editor.Name() + " shows no button " + std::to_string(button));
    }
    CheckReachable(editor);
    TakeFocus(editor);
    Deliver([&] { editor.ClickButton(button); });
}

// ---- Grids

void UserInput::TypeCell(GridColumn& column, std::string_view text) {
    GridTableView* view = column.View();
    if (!view) throw Error("Column " + column.Name() + " belongs to no view");
    Grid& grid = ReachableGrid(*view);
    // The written cell is the focused record's cell in this column, whichever column the view has
    // focused.
    const int record = view->FocusedRecordIndex();
    if (record < 0) throw Error("View " + view->Name() + " has no focused row");
    TakeFocus(grid);
    Deliver([&] {
        std::string error;
        // The refusal is thrown inside the delivery, so it reaches the application's exception
        // handler as an event handler's exception would.
        if (!view->EditCell(record, column, Variant(std::string(text)), &error)) throw Error(error);
    });
}

void UserInput::ClickCellButton(GridColumn& column, int button) {
    GridTableView* view = column.View();
    // A column without button properties, or an index out of range, raises before any reachability
    // check.
    auto* buttons = dynamic_cast<ButtonEditProperties*>(column.Properties());
    if (!view || !buttons || button < 0 || button >= static_cast<int>(buttons->Buttons().size()))
        throw Error("Column " + column.Name() + " shows no button " + std::to_string(button));
    Grid& grid = ReachableGrid(*view);
    if (view->FocusedRecordIndex() < 0) throw Error("View " + view->Name() + " has no focused row");
    TakeFocus(grid);
    // The view's focused column is set before the click, so the button acts on this column's cell
    // of the focused row.
    view->SetFocusedColumn(&column);
    Deliver([&] { buttons->ClickButton(*view, button); });
}

// Checks, in order: the view has a grid, the grid is reachable, and the view is the grid's active
// view. Rows of any other view cannot be clicked.
Grid& UserInput::ReachableGrid(GridTableView& view) {
    Grid* grid = view.GetGrid();
    if (!grid) throw Error("View " + view.Name() + " belongs to no grid");
    CheckReachable(*grid);
    if (grid->ActiveView() != &view)
        throw Error("View " + view.Name() + " is not the grid's active view");
    return *grid;
}

void UserInput::FocusRow(GridTableView& view, int row) {
    Grid& grid = ReachableGrid(view);
    // A row is a position among the shown rows, group rows included, e.g. RowCount 5 accepts 0 to
    // 4.
    if (row < 0 || row >= view.RowCount())
        throw Error("View " + view.Name() + " has no row " + std::to_string(row));
    TakeFocus(grid);
    Deliver([&] { view.SetFocusedRowIndex(row); });
}

void UserInput::FocusRecord(GridTableView& view, int record) {
    // Checked first so an unreachable grid raises its own error before the record lookup. FocusRow
    // checks again.
    ReachableGrid(view);
    // A record filtered out or inside a closed group has no row a person could click.
    const int row = view.RowOfRecord(record);
    if (row < 0) throw Error("View " + view.Name() + " shows no record " + std::to_string(record));
    FocusRow(view, row);
}

void UserInput::DoubleClickRow(GridTableView& view, int row) {
    FocusRow(view, row);
    // The double-click is a second delivery, after the focus delivery and its Idle, so its
    // handlers see the row already focused. FocusRow has checked that GetGrid is not null.
    Deliver([&] { view.GetGrid()->Site().DblClick(); });
}

void UserInput::DoubleClickRecord(GridTableView& view, int record) {
    FocusRecord(view, record);
    Deliver([&] { view.GetGrid()->Site().DblClick(); });
}

void UserInput::ClickHeader(GridTableView& view, GridColumn& column, bool shift) {
    ReachableGrid(view);
    // Sorting takes no focus, but the column must be a visible column of this view.
    if (column.View() != &view || !column.Visible())
        throw Error("View " + view.Name() + " shows no column " + column.Name());
    if (!view.OptionsCustomize().column_sorting || !column.Options().sorting)
        throw Error("Column " + column.Name() + " cannot be sorted");
    Deliver([&] {
        // Only Ascending turns into Descending. None or Descending becomes Ascending.
        SortOrder next = column.GetSortOrder() == SortOrder::Ascending ? SortOrder::Descending
                                                                       : SortOrder::Ascending;
        // Without Shift, every other column of the view loses its sort order first, so this column
        // sorts alone.
        if (!shift) {
            for (GridColumn* other : view.Columns())
                if (other != &column) other->SetSortOrder(SortOrder::None);
        }
        column.SetSortOrder(next);
    });
}

void UserInput::ExpandRow(GridTableView& view, int row, bool expand) {
    ReachableGrid(view);
    // Only group rows open or close, and the focus does not move.
    if (row < 0 || row >= view.RowCount() || view.Row(row).kind != GridRowKind::Group) {
        throw Error("View " + view.Name() + " has no group row " + std::to_string(row));
    }
    Deliver([&] {
        if (expand)
            view.Expand(row);
        else
            view.Collapse(row);
    });
}

void UserInput::SelectTab(Grid& grid, int level_index) {
    CheckReachable(grid);
    // The level must exist and be visible, e.g. with three levels where level 2 is hidden, index 2
    // raises.
    if (level_index < 0 || level_index >= static_cast<int>(grid.Levels().size()) ||
        !grid.Level(level_index).Visible()) {
        throw Error("Grid " + grid.Name() + " has no tab " + std::to_string(level_index));
    }
    Deliver([&] { grid.SetActiveLevelIndex(level_index); });
}

// ---- Vertical grids

VerticalGridRow& UserInput::RowNamed(const VerticalGrid& grid, std::string_view name) {
    for (VerticalGridRow* row : grid.Rows()) {
        // The first row in the grid's order whose name matches under SameText wins.
        if (SameText(row->Name(), name)) return *row;
    }
    throw Error("Grid " + grid.Name() + " has no row " + std::string(name));
}

int UserInput::CellNamed(const VerticalGridRow& row, std::string_view name) {
    for (int i = 0; i < row.CellCount(); ++i) {
        const RowCell& cell = row.Cell(i);
        // A field name or caption match comes before the numeric fallback, so "2" finds a cell
        // captioned "2" at position 0. Empty names and captions never match.
        if ((!cell.FieldName().empty() && SameText(cell.FieldName(), name)) ||
            (!cell.Caption().empty() && cell.Caption() == name)) {
            return i;
        }
    }
    int64_t index = 0;
    // E.g. "1" in a three-cell row gives 1, while "3" or "-1" raise.
    if (TryParseInteger(name, index) && index >= 0 && index < row.CellCount())
        return static_cast<int>(index);
    throw Error("Row " + row.Name() + " has no cell " + std::string(name));
}

bool UserInput::FocusRow(VerticalGrid& grid, VerticalGridRow& row, int cell) {
    if (row.Grid() != &grid) throw Error("Row " + row.Name() + " is not in grid " + grid.Name());
    CheckReachable(grid);
    if (!grid.RowShown(row)) throw Error("Row " + row.Name() + " is not shown");
    if (!row.Options().focusing) throw Error("Row " + row.Name() + " takes no focus");
    // Called only for its index check, so a bad cell raises before the focus moves. Category rows
    // skip it.
    if (!row.IsCategory()) row.Cell(cell);
    // The grid could not take the focus because the control that held it refused to leave.
    if (!grid.ContainsFocus() && !Focus(grid)) return false;
    bool moved = false;
    Deliver([&] { moved = grid.FocusRow(&row, cell); });
    // True only when the grid accepted the move and the focus is still on this row and cell after
    // the handlers and Idle ran. For a category, the grid keeps cell 0, so any other cell answers
    // false.
    return moved && grid.FocusedRow() == &row && grid.FocusedCellIndex() == cell;
}

bool UserInput::FocusRow(VerticalGrid& grid, std::string_view row_name, int cell) {
    return FocusRow(grid, RowNamed(grid, row_name), cell);
}

void UserInput::Type(VerticalGrid& grid, VerticalGridRow& row, std::string_view text, int cell) {
    // Unlike FocusRow, a focus refusal is raised here.
    if (!FocusRow(grid, row, cell)) throw Error("Row " + row.Name() + " could not take the focus");
    if (!grid.CellEditable(row, cell)) throw Error("Row " + row.Name() + " cannot be edited");
    Deliver([&] {
        // Text editors keep the text as the pending entry until it is posted. Other editors take
        // it as a choice, which the grid posts at once when the choice is complete.
        if (row.Cell(cell).Properties().TakesText())
            grid.SetEditText(text);
        else
            grid.SetEntry(Variant(std::string(text)));
    });
}

void UserInput::Clear(VerticalGrid& grid, VerticalGridRow& row, int cell) {
    if (!FocusRow(grid, row, cell)) throw Error("Row " + row.Name() + " could not take the focus");
    if (!grid.CellEditable(row, cell)) throw Error("Row " + row.Name() + " cannot be edited");
    Deliver([&] {
        if (row.Cell(cell).Properties().TakesText())
            grid.SetEditText("");
        else
            grid.SetEntry(Variant());
    });
}

void UserInput::ClickButton(VerticalGrid& grid, VerticalGridRow& row, int button, int cell) {
    // A category row has no cell, so it shows no button. All checks run before the focus moves.
    auto* buttons = row.IsCategory()
                        ? nullptr
                        : dynamic_cast<ButtonEditProperties*>(&row.Cell(cell).Properties());
    if (!buttons || !row.Options().show_edit_buttons || button < 0 ||
        button >= static_cast<int>(buttons->Buttons().size())) {
        throw Error("Row " + row.Name() + " shows no button " + std::to_string(button));
    }
    if (!FocusRow(grid, row, cell)) throw Error("Row " + row.Name() + " could not take the focus");
    Deliver([&] { grid.ClickButton(row, cell, button); });
}

void UserInput::ExpandRow(VerticalGrid& grid, VerticalGridRow& row, bool expand) {
    // Opening or closing takes no focus. Closing a category that holds the focused row takes the
    // focus and its pending entry from that row.
    if (!row.IsCategory()) throw Error("Row " + row.Name() + " is no category");
    CheckReachable(grid);
    if (!grid.RowShown(row)) throw Error("Row " + row.Name() + " is not shown");
    Deliver([&] { row.SetExpanded(expand); });
}

// ---- Tree lists

TreeNode& UserInput::NodeOfRecord(const TreeList& tree, int record) {
    TreeNode* node = tree.NodeOfRecord(record);
    if (!node)
        throw Error("Tree " + tree.Name() + " has no node for record " + std::to_string(record));
    return *node;
}

TreeNode& UserInput::NodeShowing(const TreeList& tree, std::string_view text) {
    // Only the first visible column is searched, and a tree without visible columns raises. The
    // first node in AllNodes order that matches exactly wins, shown or not.
    const TreeListColumn* column = nullptr;
    for (const TreeListColumn* c : tree.Columns()) {
        if (c->Visible()) {
            column = c;
            break;
        }
    }
    if (column) {
        for (TreeNode* node : tree.AllNodes()) {
            if (tree.DisplayText(*node, *column) == text) return *node;
        }
    }
    throw Error("Tree " + tree.Name() + " shows no node " + std::string(text));
}

void UserInput::CheckShown(const TreeList& tree, const TreeNode& node) const {
    CheckReachable(tree);
    // Every ancestor must be open. Root nodes always pass.
    for (const TreeNode* p = node.parent; p; p = p->parent) {
        if (!p->expanded) {
            throw Error("The node of record " + std::to_string(node.record) +
                        " is inside a closed node");
        }
    }
}

void UserInput::ClickNode(TreeList& tree, TreeNode& node) {
    CheckShown(tree, node);
    TakeFocus(tree);
    Deliver([&] {
        // Both steps share one delivery, so OnClick sees the new focused node.
        tree.SetFocusedNode(&node);
        tree.Click();
    });
}

void UserInput::ExpandNode(TreeList& tree, TreeNode& node, bool expand) {
    CheckShown(tree, node);
    // A node without children refuses to open or close, and the focus does not move.
    if (!node.HasChildren())
        throw Error("The node of record " + std::to_string(node.record) + " has no children");
    Deliver([&] {
        if (expand)
            tree.Expand(node);
        else
            tree.Collapse(node);
    });
}

// ---- Page controls

void UserInput::SelectPage(PageControl& pages, int index) {
    CheckReachable(pages);
    // The tab's existence and the page's enabled state are checked apart, so the message says
    // which one failed.
    if (index < 0 || index >= static_cast<int>(pages.Pages().size()) ||
        !pages.Pages()[static_cast<size_t>(index)]->TabVisible()) {
        throw Error("Page control " + pages.Name() + " has no tab " + std::to_string(index));
    }
    if (!pages.Pages()[static_cast<size_t>(index)]->Enabled()) {
        throw Error("Page " + pages.Pages()[static_cast<size_t>(index)]->Name() + " is disabled");
    }
    Deliver([&] { pages.SetActivePageIndex(index); });
}

// ---- Windows

void UserInput::Activate(Form& form) {
    // A form behind a modal one refuses.
    CheckFormTakesInput(form);
    Deliver([&] { app_.ActivateForm(&form); });
}

void UserInput::Close(Form& form) {
    // A person cannot reach the close button of a window behind a modal one.
    CheckFormTakesInput(form);
    Deliver([&] { form.Close(); });
}

void UserInput::Answer(Form& box, ModalResult result) {
    CheckFormTakesInput(box);
    // Prefers clicking a shown, enabled button of that result, so its handlers run as for a
    // person. The result is set directly only when there is no such button.
    for (Button* b : box.ComponentsOf<Button>(true)) {
        if (b->GetModalResult() == result && b->Showing() && b->EnabledInChain()) return Click(*b);
    }
    Deliver([&] { box.SetModalResult(result); });
}

}  // namespace qm::ui
