#include "platform/toolkit/test_driver.h"

#include <gtest/gtest.h>

#include "platform/text/strings.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/page_control.h"
#include "platform/toolkit/tree_list.h"
#include "platform/toolkit/vertical_grid.h"

namespace qm::ui {

DriverEnvironment::DriverEnvironment()
    : owned_platform_(std::make_unique<ScriptedPlatform>()),
      owned_app_(std::make_unique<Application>(*owned_platform_)) {
    owned_platform_->SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
}

DriverEnvironment::~DriverEnvironment() {
    // Windows go first, while the platform that shows them still exists.
    owned_app_.reset();
}

TestDriver::TestDriver() : UserInput(*owned_app_) {}

TestDriver::~TestDriver() { Platform().VerifyExpectations(); }

std::string TestDriver::LastMessage() const {
    const auto& messages = owned_platform_->Messages();
    return messages.empty() ? std::string() : messages.back().text;
}

Component* TestDriver::FindDeep(Component& root, std::string_view name) {
    if (Component* c = root.FindComponent(name)) return c;
    for (Component* c : root.Components()) {
        if (Component* found = FindDeep(*c, name)) return found;
    }
    return nullptr;
}

bool TestDriver::TypeAndLeave(Editor& editor, std::string_view text) {
    Type(editor, text);
    return Leave();
}

bool TestDriver::Leave() {
    Form& form = ActiveForm();
    WinControl* before = form.ActiveControl();
    if (!before) throw Error("No control has the focus");
    bool moved = false;
    Deliver([&] { moved = form.SelectNext(before, true, true); });
    return moved && form.ActiveControl() != before;
}

namespace {
Grid& GridOf(GridTableView& view) {
    if (!view.GetGrid()) throw Error("View " + view.Name() + " belongs to no grid");
    return *view.GetGrid();
}
}  // namespace

void TestDriver::FocusRecord(GridTableView& view, int record) {
    Grid& grid = GridOf(view);
    CheckReachable(grid);
    if (grid.ActiveView() != &view) throw Error("View " + view.Name() + " is not the grid's active view");
    if (!grid.ContainsFocus() && !Focus(grid)) throw Error("Grid " + grid.Name() + " could not take the focus");
    Deliver([&] { view.SetFocusedRecordIndex(record); });
}

void TestDriver::SelectTab(Grid& grid, int level_index) {
    CheckReachable(grid);
    if (level_index < 0 || level_index >= static_cast<int>(grid.Levels().size()) ||
        !grid.Level(level_index).Visible()) {
        throw Error("Grid " + grid.Name() + " has no tab " + std::to_string(level_index));
    }
    Deliver([&] { grid.SetActiveLevelIndex(level_index); });
}

void TestDriver::SelectPage(PageControl& pages, int index) {
    CheckReachable(pages);
    if (index < 0 || index >= static_cast<int>(pages.Pages().size()) || !pages.Pages()[static_cast<size_t>(index)]->TabVisible()) {
        throw Error("Page control " + pages.Name() + " has no tab " + std::to_string(index));
    }
    Deliver([&] { pages.SetActivePageIndex(index); });
}

void TestDriver::ClickNode(TreeList& tree, int record) {
    CheckReachable(tree);
    TreeNode* node = tree.NodeOfRecord(record);
    if (!node) throw Error("Tree " + tree.Name() + " has no node for record " + std::to_string(record));
    for (TreeNode* p = node->parent; p; p = p->parent) {
        if (!p->expanded) throw Error("The node of record " + std::to_string(record) + " is inside a closed node");
    }
    if (!tree.ContainsFocus() && !Focus(tree)) throw Error("Tree " + tree.Name() + " could not take the focus");
    Deliver([&] {
        tree.SetFocusedNode(node);
        tree.Click();
    });
}

bool TestDriver::FocusRow(VerticalGrid& grid, VerticalGridRow& row, int cell) {
    CheckReachable(grid);
    if (!grid.ContainsFocus() && !Focus(grid)) return false;
    bool moved = false;
    Deliver([&] { moved = grid.FocusRow(&row, cell); });
    return moved && grid.FocusedRow() == &row && grid.FocusedCellIndex() == cell;
}

void TestDriver::Type(VerticalGrid& grid, VerticalGridRow& row, std::string_view text, int cell) {
    if (!FocusRow(grid, row, cell)) throw Error("Row " + row.Name() + " could not take the focus");
    if (!grid.CellEditable(row, cell)) throw Error("Row " + row.Name() + " cannot be edited");
    Deliver([&] {
        if (row.Cell(cell).Properties().TakesText()) grid.SetEditText(text);
        else grid.SetEntry(Variant(std::string(text)));
    });
}

bool TestDriver::TypeAndEnter(VerticalGrid& grid, VerticalGridRow& row, std::string_view text, int cell) {
    Type(grid, row, text, cell);
    VerticalGridRow* before = grid.FocusedRow();
    int before_cell = grid.FocusedCellIndex();
    PressKey(keys::Return);
    return grid.FocusedRow() != before || grid.FocusedCellIndex() != before_cell;
}

void TestDriver::ClickRowButton(VerticalGrid& grid, VerticalGridRow& row, int button, int cell) {
    if (!FocusRow(grid, row, cell)) throw Error("Row " + row.Name() + " could not take the focus");
    Deliver([&] { grid.ClickButton(row, cell, button); });
}

void TestDriver::DoubleClickRecord(GridTableView& view, int record) {
    FocusRecord(view, record);
    Deliver([&] { GridOf(view).Site().DblClick(); });
}

}  // namespace qm::ui
