#pragma once
// The driver of window tests: a scripted platform and an application of their own, the
// operations of a person (UserInput), and the answers to modal forms and message boxes that
// the test registers beforehand. Whatever the test did not expect (a modal form or message box
// nobody answers, a handler that leaves its form open, an expected message that never came)
// becomes a test failure. Operations a person could not do (typing into a hidden editor,
// clicking a disabled button) raise qm::Error, which fails the test as well.
//
//   TestDriver ui;
//   auto& form = ui.Open<PatientWindow>();
//   ui.ExpectMessage("操作成功！");
//   ui.TypeAndLeave(ui.Find<TextEdit>(form, "edt_Name"), "张三");
//   ui.PressKey("F5");

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/scripted_platform.h"
#include "platform/toolkit/user_input.h"

namespace qm::ui {

class Grid;
class GridTableView;
class PageControl;
class TreeList;
class VerticalGrid;
class VerticalGridRow;

// The platform and application of a driver, made before the driver's input operations.
struct DriverEnvironment {
    DriverEnvironment();
    ~DriverEnvironment();
    std::unique_ptr<ScriptedPlatform> owned_platform_;
    std::unique_ptr<Application> owned_app_;
};

class TestDriver : private DriverEnvironment, public UserInput {
public:
    TestDriver();
    ~TestDriver();

    Application& App() { return *owned_app_; }
    ScriptedPlatform& Platform() { return *owned_platform_; }

    // Creates a designed form owned by the application and shows it (modeless).
    template <class F, class... A>
    F& Open(A&&... args) {
        F& form = Form::Make<F>(nullptr, std::forward<A>(args)...);
        Deliver([&] { form.Show(); });
        return form;
    }

    // A component by name anywhere under `root` (its own components, then theirs); raises
    // Error "Component X not found" when absent or of another type.
    template <class T>
    T& Find(Component& root, std::string_view name) {
        if (auto* c = dynamic_cast<T*>(FindDeep(root, name))) return *c;
        throw Error("Component " + std::string(name) + " not found");
    }

    // ---- Answers
    // `handler` runs whenever a form of this name or class is shown modally.
    void OnModal(std::string form, std::function<void(Form&)> handler) {
        owned_platform_->OnModal(std::move(form), std::move(handler));
    }
    // Once, and it must happen before the driver ends.
    void OnModalOnce(std::string form, std::function<void(Form&)> handler) {
        owned_platform_->OnModalOnce(std::move(form), std::move(handler));
    }
    // The next message box must show exactly `text`; it is answered with `answer`.
    void ExpectMessage(std::string text, ModalResult answer = mr::Ok) {
        owned_platform_->ExpectMessage(std::move(text), answer);
    }
    // Answers the message boxes no expectation is waiting for (texts a test cannot know in
    // advance, such as a number the database assigns).
    void OnMessage(ScriptedPlatform::MessageHandler handler) {
        owned_platform_->SetMessageHandler(std::move(handler));
    }
    // Every message box shown so far, and the text of the last one ("" when none).
    const std::vector<MessageBoxContent>& Messages() const { return owned_platform_->Messages(); }
    std::string LastMessage() const;
    // Fails the test for expectations not met so far (also done when the driver ends).
    void Verify() { owned_platform_->VerifyExpectations(); }

    // ---- Time
    void AdvanceClock(int64_t milliseconds) { owned_platform_->AdvanceClock(milliseconds); }

    // ---- Editors
    // Types into the editor and leaves it with Tab; answers whether the focus left it (false:
    // its validation refused the entry and it kept the focus).
    bool TypeAndLeave(Editor& editor, std::string_view text);
    // Leaves the focused control as Tab does; answers whether the focus moved.
    bool Leave();

    // ---- Vertical grids, grids, tree lists, page controls: UserInput's operations (FocusRow,
    // Type, Clear, FocusRecord, DoubleClickRecord, SelectTab, SelectPage, ...), and these
    // compositions of them.
    // Types and then presses Enter (which validates and moves to the next tab stop); answers
    // whether the focused row changed.
    bool TypeAndEnter(VerticalGrid& grid, VerticalGridRow& row, std::string_view text,
                      int cell = 0);
    void ClickRowButton(VerticalGrid& grid, VerticalGridRow& row, int button, int cell = 0) {
        ClickButton(grid, row, button, cell);
    }
    // Focuses a tree list's node by its record, as a click on it does (OnClick runs too).
    void ClickNode(TreeList& tree, int record) {
        UserInput::ClickNode(tree, NodeOfRecord(tree, record));
    }

    using UserInput::ClickNode;
    using UserInput::Leave;
    using UserInput::Type;

private:
    static Component* FindDeep(Component& root, std::string_view name);
};

}  // namespace qm::ui
