/*
 * Builds the test driver on a scripted platform whose failures become gtest failures, and adds
 * compound input steps on top of UserInput. They look up components through nested owners, leave a
 * control as Tab does, and type into a vertical grid and then press Enter. Each step reports
 * whether the focus actually moved.
 */
#include "platform/toolkit/test_driver.h"

#include <gtest/gtest.h>

#include "platform/text/strings.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/vertical_grid.h"

namespace qm::ui {

DriverEnvironment::DriverEnvironment()
    : owned_platform_(std::make_unique<ScriptedPlatform>()),
      owned_app_(std::make_unique<Application>(*owned_platform_)) {
    // ADD_FAILURE records a non-fatal failure, so the test goes on and the platform's safe answer
    // still reaches the code under test.
    owned_platform_->SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
}

DriverEnvironment::~DriverEnvironment() {
    // Windows go first, while the platform that shows them still exists.
    owned_app_.reset();
}

// DriverEnvironment is a base listed before UserInput, so the application already exists when
// UserInput receives it.
TestDriver::TestDriver() : UserInput(*owned_app_) {}

TestDriver::~TestDriver() { Platform().VerifyExpectations(); }

std::string TestDriver::LastMessage() const {
    const auto& messages = owned_platform_->Messages();
    return messages.empty() ? std::string() : messages.back().text;
}

Component* TestDriver::FindDeep(Component& root, std::string_view name) {
    // A direct child wins over deeper ones; then each child's subtree is searched in order, depth
    // first.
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
    // Success needs both a reported move and an active control different from before.
    return moved && form.ActiveControl() != before;
}

bool TestDriver::TypeAndEnter(VerticalGrid& grid, VerticalGridRow& row, std::string_view text,
                              int cell) {
    Type(grid, row, text, cell);
    VerticalGridRow* before = grid.FocusedRow();
    int before_cell = grid.FocusedCellIndex();
    PressKey(keys::Return);
    // A change of cell alone counts, e.g. Enter moving from cell 0 to cell 1 of the same row.
    return grid.FocusedRow() != before || grid.FocusedCellIndex() != before_cell;
}

}  // namespace qm::ui
