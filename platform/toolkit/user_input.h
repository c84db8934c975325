#pragma once
// What a person does to the windows, as operations on the component tree: press keys, click,
// double-click, focus, type into an editor and leave it. Each operation checks that a person
// could do it (the control is shown, enabled and on a form that takes input; otherwise it
// raises Error saying why), delivers it as the platform would, hands an exception raised by an
// event handler to the application (as the message loop does), and then lets pending work run
// (posted messages, released forms, the end of a modal loop). The test driver and the host's
// automation protocol both act through this: whatever one may do, the other may do, and a
// refusal reads the same in both.

#include <string>
#include <string_view>

#include "platform/toolkit/application.h"
#include "platform/toolkit/keys.h"

namespace qm::ui {

class Action;
class BarEdit;
class BarItem;
class Component;
class Control;
class Editor;
class Form;
class Grid;
class GridColumn;
class GridTableView;
class MenuItem;
class PageControl;
class TreeList;
class VerticalGrid;
class VerticalGridRow;
class WinControl;
struct TreeNode;

class UserInput {
public:
    explicit UserInput(Application& app) : app_(app) {}

    // ---- Keys: to the focused control of the active form.
    void PressKey(Key key, ShiftState shift = shift::None);
    // "Enter", "Esc", "Tab", "Shift+Tab", "F5", "Ctrl+N".
    void PressKey(std::string_view keys_text);
    // Types characters as key presses (KeyPress events) into the focused control.
    void TypeChars(std::string_view text);

    // ---- Pointer
    // Clicks an action (executes it as its button would), a control, a menu item or a bar
    // item. Raises Error when it could not be clicked (hidden, disabled, behind a modal form).
    void Click(Component& target);
    void DoubleClick(Control& control);

    // ---- Focus
    // Moves the focus to a control, activating its form; answers false when the control that
    // had the focus refused to leave (its validation failed).
    bool Focus(WinControl& control);
    // Moves the focus on as Tab does; answers whether it left the control it was on.
    bool Tab(bool forward = true);

    // ---- Typing
    // Focuses the editor and replaces its text, as typing does (validation waits for leaving).
    void Type(Editor& editor, std::string_view text);
    // Empties the editor as selecting its text and deleting it does.
    void Clear(Editor& editor);
    // Clicks a button of a button editor (the editor takes the focus first).
    void ClickButton(Editor& editor, int button);
    // Types into the focused row's cell of a grid column, as the cell's in-place editor takes
    // it; raises Error with the editor's message when the entry is refused.
    void TypeCell(GridColumn& column, std::string_view text);
    // Clicks a button of the editor of the focused row's cell of a grid column.
    void ClickCellButton(GridColumn& column, int button);
    // Types into a tool-bar edit box (its change event runs).
    void Type(BarEdit& edit, std::string_view text);
    // Presses a key inside a tool-bar edit box.
    void PressKey(BarEdit& edit, Key key, ShiftState shift = shift::None);
    void PressKey(BarEdit& edit, std::string_view keys_text);
    // Leaves a tool-bar edit box (its exit event runs).
    void Leave(BarEdit& edit);

    // ---- Grids. A row is a position among the rows the view shows (group rows included); a
    // record is an index among the records of the view's table, and must be shown: neither
    // filtered out nor inside a collapsed group. The grid takes the focus first.
    void FocusRow(GridTableView& view, int row);
    void FocusRecord(GridTableView& view, int record);
    // Focuses the row and double-clicks it (the view's cell double-click and OnDblClick).
    void DoubleClickRow(GridTableView& view, int row);
    void DoubleClickRecord(GridTableView& view, int record);
    // Opens or closes a group row, as a click on its expand button does.
    void ExpandRow(GridTableView& view, int row, bool expand);
    // Activates a tab (level) of a grid by position; a hidden tab cannot be chosen.
    void SelectTab(Grid& grid, int level_index);
    // Clicks a column's header: the rows are sorted by it, ascending, or the other way when it
    // already sorts them; without Shift it becomes the only sorting column, with Shift it
    // joins the others. A view or column that allows no sorting refuses.
    void ClickHeader(GridTableView& view, GridColumn& column, bool shift = false);

    // ---- Vertical grids. Rows are named by their component name; `cell` is the position of a
    // cell in a multi-editor row. The grid takes the focus first.
    // Focuses a row; answers false when the row that was being edited refused to be left.
    bool FocusRow(VerticalGrid& grid, VerticalGridRow& row, int cell = 0);
    bool FocusRow(VerticalGrid& grid, std::string_view row_name, int cell = 0);
    // Focuses the cell and types into it as its in-place editor does.
    void Type(VerticalGrid& grid, VerticalGridRow& row, std::string_view text, int cell = 0);
    // Focuses the cell and empties it.
    void Clear(VerticalGrid& grid, VerticalGridRow& row, int cell = 0);
    // Focuses the cell and clicks a button of its editor.
    void ClickButton(VerticalGrid& grid, VerticalGridRow& row, int button, int cell = 0);
    // Opens or closes a category row.
    void ExpandRow(VerticalGrid& grid, VerticalGridRow& row, bool expand);
    // A row of the grid by name; raises Error when the grid has none of that name.
    static VerticalGridRow& RowNamed(const VerticalGrid& grid, std::string_view name);
    // A cell of a row by its field name or caption, or by its position written as a number.
    static int CellNamed(const VerticalGridRow& row, std::string_view name);

    // ---- Tree lists: only a node a person sees (every node above it open) can be reached.
    // Focuses the node as a click on it does (OnClick runs too).
    void ClickNode(TreeList& tree, TreeNode& node);
    void ExpandNode(TreeList& tree, TreeNode& node, bool expand);
    // A node by its record, or by the text it shows in its first visible column.
    static TreeNode& NodeOfRecord(const TreeList& tree, int record);
    static TreeNode& NodeShowing(const TreeList& tree, std::string_view text);

    // ---- Page controls: the page's tab must show and the page be enabled.
    void SelectPage(PageControl& pages, int index);

    // ---- Windows
    // Brings the window to the front as a click on its caption does: it becomes the active
    // window. A window behind a modal one cannot be reached.
    void Activate(Form& form);
    // Closes the window as its close button does (a modal window ends with Cancel).
    void Close(Form& form);
    // Answers a message box with a result: through its button of that result when it shows one.
    void Answer(Form& box, ModalResult result);

    // Runs pending work: posted messages, released forms, the end of a modal loop.
    void Idle();

    // The form that receives keys: the active form; raises Error when none is shown.
    Form& ActiveForm() const;

    // Raises Error unless a person could reach the control now: on a shown, enabled form
    // that no modal form covers, shown and enabled itself.
    void CheckReachable(const Control& control) const;

protected:
    // Runs an event delivery as the message loop does: exceptions go to the application.
    template <class F>
    void Deliver(F&& f) {
        try {
            f();
        } catch (...) {
            app_.HandleException(std::current_exception());
        }
        Idle();
    }
    void CheckFormTakesInput(const Form& form) const;
    // Gives the control the focus unless it holds it already; raises Error when refused.
    void TakeFocus(WinControl& control);
    Grid& ReachableGrid(GridTableView& view);
    void CheckShown(const TreeList& tree, const TreeNode& node) const;
    void ClickAction(Action& action);
    void ClickMenuItem(MenuItem& item);
    void ClickBarItem(BarItem& item);

    Application& app_;
};

}  // namespace qm::ui
