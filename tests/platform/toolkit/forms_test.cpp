// Forms: two-phase construction, modal loops through the scripted platform, close query and
// close action, focus and tab order, key routing, system commands and posted messages.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/strings.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/test_driver.h"
#include "platform/toolkit/vertical_grid.h"

namespace qm::ui {
namespace {

// A dialog as windows declare one: a name editor, OK and Cancel.
class NameDialog : public Form {
public:
    using Form::Form;
    // Modal handlers in the test driver are looked up by this class name, as the
    // OnModalOnce("TNameDialog", ...) calls below show.
    std::string ClassName() const override { return "TNameDialog"; }

    // Each event handler appends one fixed entry, so the tests can compare the order in which the
    // form's events fired.
    std::vector<std::string> log;
    // Stays null until LoadDesign has run, because LoadDesign is where it is set.
    TextEdit* edt_Name = nullptr;
    // The close-query handler reads this on every close attempt; while it is true the answer is
    // can_close = false and the form stays open.
    bool refuse_close = false;

protected:
    // Form::Make runs this before OnCreate fires, which is why "design" comes first in log and why
    // the handlers assigned here already exist when create and show are raised.
    void LoadDesign() override {
        log.push_back("design");
        SetCaption("姓名");
        // The editor is added before the buttons, which makes it the first tab stop and the
        // control that gets the focus when the dialog is shown modally.
        edt_Name = &AddEditor<TextEdit>(*this, {.name = "edt_Name"});
        // is_default makes Enter press this button, and its modal_result Ok is what ShowModal
        // returns once the close query lets the form close.
        Button::Add(
            *this,
            {.name = "btn_OK", .caption = "确定", .modal_result = mr::Ok, .is_default = true});
        // cancel makes Esc press this button, so Esc ends the modal loop with mr::Cancel.
        Button::Add(
            *this,
            {.name = "btn_Cancel", .caption = "取消", .modal_result = mr::Cancel, .cancel = true});
        OnCreate = [this] { log.push_back("create"); };
        OnShow = [this] { log.push_back("show"); };
        // Runs before each close; setting can_close to false keeps the modal loop running with no
        // result.
        OnCloseQuery = [this](Form&, bool& can_close) {
            log.push_back("close query");
            can_close = !refuse_close;
        };
        OnClose = [this](Form&, CloseAction&) { log.push_back("close"); };
    }
};

// A form whose design throws, used to check that construction disposes of it; the destructor
// reports through a flag owned by the caller because the form itself is gone by then.
class FailingDesign : public Form {
public:
    explicit FailingDesign(Component* owner, bool* destroyed)
        : Form(owner), destroyed_(destroyed) {}
    // Writes through the pointer, so the flag must outlive the form.
    ~FailingDesign() override { *destroyed_ = true; }

protected:
    // Throws before any control or handler exists, so OnCreate never runs.
    void LoadDesign() override { throw Error("design failed"); }

private:
    bool* destroyed_;
};

TEST(Forms, DesignedConstructionLoadsTheDesignBeforeOnCreate) {
    TestDriver ui;
    // A null owner is accepted, and the test driver's application becomes the owner instead.
    auto& dialog = Form::Make<NameDialog>(nullptr);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"design", "create"}));
    EXPECT_EQ(dialog.Owner(), &ui.App());
    // Make leaves the form hidden until it is shown.
    EXPECT_FALSE(dialog.Visible());

    bool destroyed = false;
    // The design's exception escapes Make itself, and by the time it does the half-built form has
    // already been destroyed.
    EXPECT_THROW(Form::Make<FailingDesign>(nullptr, &destroyed), Error);
    EXPECT_TRUE(destroyed) << "a form whose design fails must not survive";
}

TEST(Forms, ModalResultComesFromTheHandlerThroughTheScriptedPlatform) {
    TestDriver ui;
    auto& dialog = Form::Make<NameDialog>(nullptr);
    // The handler runs once the modal loop has started, acting as the person at the dialog; it has
    // to end the loop itself.
    ui.OnModalOnce("TNameDialog", [&](Form& f) {
        EXPECT_TRUE(f.Modal());
        EXPECT_TRUE(f.IsActive());
        // The comparison uses Inner() because the focused window is the editor's inner control,
        // not the TextEdit wrapper.
        EXPECT_EQ(f.ActiveControl(), dialog.edt_Name->Inner())
            << "the first tab stop gets the focus";
        ui.TypeAndLeave(*dialog.edt_Name, "张三");
        // Clicking OK sets the modal result; the loop then asks the close query and closes the
        // form.
        ui.Click(ui.Find<Button>(f, "btn_OK"));
    });
    // Returns only after the scripted handler has ended the loop.
    EXPECT_EQ(dialog.ShowModal(), mr::Ok);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(dialog.edt_Name->EditValue(), Variant("张三"));
    // "show" comes from the modal loop showing the form, and "close query" precedes "close"
    // because OnClose only runs once the query has allowed the close.
    EXPECT_EQ(dialog.log,
              (std::vector<std::string>{"design", "create", "show", "close query", "close"}));
}

TEST(Forms, RefusedCloseQueryKeepsTheModalFormOpen) {
    TestDriver ui;
    auto& dialog = Form::Make<NameDialog>(nullptr);
    // Set before ShowModal, so the first close attempt inside the handler is refused.
    dialog.refuse_close = true;
    ui.OnModalOnce("TNameDialog", [&](Form& f) {
        ui.PressKey("Enter");  // the default button
        EXPECT_TRUE(f.Visible()) << "the close query said no";
        // A refused close also leaves the modal result at None rather than Ok.
        EXPECT_EQ(f.GetModalResult(), mr::None);
        // Cleared before Esc, so the second attempt succeeds and the loop ends with Cancel.
        dialog.refuse_close = false;
        ui.PressKey("Esc");  // the cancel button
    });
    EXPECT_EQ(dialog.ShowModal(), mr::Cancel);
}

TEST(Forms, UnexpectedModalFormsAndFormsLeftOpenFailTheTest) {
    // With no handler registered, the driver reports the modal form as a nonfatal failure and ends
    // its loop with Cancel.
    EXPECT_NONFATAL_FAILURE(
        {
            TestDriver ui;
            auto& dialog = Form::Make<NameDialog>(nullptr);
            EXPECT_EQ(dialog.ShowModal(), mr::Cancel);
        },
        "unexpected modal form TNameDialog");
    // OnModal registers a handler that does nothing; the driver reports that the form was left
    // open and cancels it.
    EXPECT_NONFATAL_FAILURE(
        {
            TestDriver ui;
            auto& dialog = Form::Make<NameDialog>(nullptr);
            ui.OnModal("TNameDialog", [](Form&) {});
            EXPECT_EQ(dialog.ShowModal(), mr::Cancel);
        },
        "was left open by its handler");
    // A once-handler that never fired is reported when the driver is destroyed at the end of the
    // block.
    EXPECT_NONFATAL_FAILURE(
        {
            TestDriver ui;
            ui.OnModalOnce("TNeverShown", [](Form&) {});
        },
        "never appeared");
}

TEST(Forms, OtherFormsTakeNoInputWhileAModalFormRuns) {
    TestDriver ui;
    auto& main = ui.Open<NameDialog>();
    auto& dialog = Form::Make<NameDialog>(nullptr);
    ui.OnModalOnce("TNameDialog", [&](Form&) {
        // While the loop runs, every other form is disabled.
        EXPECT_FALSE(main.Enabled());
        // Typing into a control of a disabled form throws instead of being ignored.
        EXPECT_THROW(ui.Type(*main.edt_Name, "x"), Error);
        // Setting the modal result directly ends the loop without pressing a button.
        dialog.SetModalResult(mr::Ok);
    });
    EXPECT_EQ(dialog.ShowModal(), mr::Ok);
    EXPECT_TRUE(main.Enabled());
    EXPECT_TRUE(main.IsActive()) << "the window that was active gets the keyboard back";
}

// Closing (and freeing) a window while a modal loop runs over it would free what the loop still
// uses: whoever asks, the window stays until the loop has ended.
TEST(Forms, AWindowUnderARunningModalLoopIsNotClosed) {
    TestDriver ui;
    auto& main = ui.Open<NameDialog>();
    // Asks for Free, so the check below shows that even a form set to be freed survives close
    // requests while the loop runs.
    main.OnClose = [](Form&, CloseAction& action) { action = CloseAction::Free; };
    auto& dialog = Form::Make<NameDialog>(nullptr);
    ui.OnModalOnce("TNameDialog", [&](Form&) {
        // A close from code and a close through the driver both throw while the loop runs over the
        // window.
        EXPECT_THROW(main.Close(), Error);
        EXPECT_THROW(ui.Close(main), Error) << "nor by a person, or the automation protocol";
        // Processing pending messages must not release the form either.
        ui.App().ProcessMessages();
        const auto& forms = ui.App().Forms();
        EXPECT_NE(std::find(forms.begin(), forms.end(), &main), forms.end()) << "still there";
        dialog.SetModalResult(mr::Ok);
    });
    EXPECT_EQ(dialog.ShowModal(), mr::Ok);
    const size_t before = ui.App().Forms().size();
    // Outside the loop Close is allowed, and the Free action releases the form once the idle pass
    // runs.
    main.Close();  // the loop has ended: now it may go
    ui.Idle();
    // Exactly one form fewer shows that only main was released.
    EXPECT_EQ(ui.App().Forms().size(), before - 1);
}

TEST(Forms, CloseActionFreeReleasesTheFormAfterItsHandlers) {
    TestDriver ui;
    auto& form = ui.Open<NameDialog>();
    Component watcher(nullptr);
    // With Free as the close action, the form is released after its handlers have finished, not in
    // the middle of them.
    form.OnClose = [](Form&, CloseAction& action) { action = CloseAction::Free; };
    Button& close = Button::Add(form, {.name = "btn_Close", .on_click = [&form] { form.Close(); }});
    size_t forms_before = ui.App().Forms().size();
    // Close is called from inside the click handler of a button the form owns, so the release must
    // wait until that handler returns.
    ui.Click(close);  // the form closes inside its own button's handler
    // The release has already happened by the time Click returns, with no explicit idle step.
    EXPECT_EQ(ui.App().Forms().size(), forms_before - 1);
}

// A small form with controls in a designed tab order.
class TabForm : public Form {
public:
    using Form::Form;
    // Set in LoadDesign in the order a, b, c, d, which is also their tab order until changed.
    TextEdit *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;

protected:
    void LoadDesign() override {
        a = &AddEditor<TextEdit>(*this, {.name = "a"});
        b = &AddEditor<TextEdit>(*this, {.name = "b"});
        c = &AddEditor<TextEdit>(*this, {.name = "c"});
        d = &AddEditor<TextEdit>(*this, {.name = "d"});
    }
};

TEST(Forms, TabVisitsTabStopsThatCanTakeTheFocusInTabOrderAndWraps) {
    TestDriver ui;
    auto& form = ui.Open<TabForm>();
    // b keeps its place in the order but is passed over because it is not a tab stop; c is passed
    // over because it is disabled.
    form.b->SetTabStop(false);
    form.c->SetEnabled(false);
    // Moving d to position 0 shifts the others up, so the order becomes d, a, b, c.
    form.d->SetTabOrder(0);  // d a b c
    ui.Focus(*form.d);
    struct Step {
        bool forward;
        TextEdit* expected;
    };
    // Forward from d reaches a. Forward from a skips b and c and wraps round to d. Backward from d
    // wraps to c, skips c and b, and lands on a.
    for (const Step& s : {Step{true, form.a}, Step{true, form.d}, Step{false, form.a}}) {
        ui.Tab(s.forward);
        EXPECT_TRUE(s.expected->ContainsFocus()) << "expected " << s.expected->Name();
    }
}

// An exit handler sees where the focus is going and may send it elsewhere, or keep it in the
// control being left (as a check that refuses an entry does); its exit runs once either way.
TEST(Forms, AnExitHandlerSeesTheDestinationAndMaySendTheFocusElsewhere) {
    struct Case {
        const char* name;
        bool redirect;
        // Each case states whether a's exit handler redirects the focus and where, which editor
        // should hold the focus afterwards, and what FocusControl(b) returns.
        char send_to;  // with redirect: 'a' keeps it, 'c' sends it on
        char holder;
        // FocusControl returns true only when the focus reached the control it was asked for; a
        // redirect, even back to a, makes it false.
        bool answer;
    } cases[] = {
        {"no redirect", false, ' ', 'b', true},
        {"kept", true, 'a', 'a', false},
        {"sent on", true, 'c', 'c', false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestDriver ui;
        auto& form = ui.Open<TabForm>();
        // Maps a case letter to an editor; any letter other than 'a' and 'b' yields c.
        auto editor = [&](char n) { return n == 'a' ? form.a : n == 'b' ? form.b : form.c; };
        ui.Focus(*form.a);
        int exits = 0;
        std::string entered;
        WinControl* destination = nullptr;
        form.a->OnExit = [&](WinControl&) {
            ++exits;
            // FocusDestination is only set while exit handlers run, so it has to be read inside
            // the handler.
            destination = form.FocusDestination();
            // FocusControl called from inside the exit redirects the pending move; exits staying
            // at 1 shows that it does not run a's exit a second time.
            if (k.redirect) form.FocusControl(editor(k.send_to));
        };
        // Records entries into b and c in order, so a move that ends back in a records nothing and
        // a redirected move records only the final holder, never b.
        for (char n : {'b', 'c'}) editor(n)->OnEnter = [&entered, n](WinControl&) { entered += n; };
        EXPECT_EQ(form.FocusControl(form.b), k.answer);
        EXPECT_EQ(exits, 1);
        // The destination is the control b itself would focus (its FocusTarget), not the TextEdit
        // wrapper.
        EXPECT_EQ(destination, form.b->FocusTarget());
        EXPECT_TRUE(editor(k.holder)->ContainsFocus());
        EXPECT_EQ(entered, k.holder == 'a' ? "" : std::string(1, k.holder));
        EXPECT_EQ(form.FocusDestination(), nullptr) << "only while exits run";
    }
}

TEST(Forms, KeyPreviewSeesKeysFirstAndShortCutsComeBeforeBoth) {
    TestDriver ui;
    auto& form = ui.Open<TabForm>();
    std::vector<std::string> seen;
    form.SetKeyPreview(true);
    // With key preview on, the form's key-down runs before the focused editor's, and setting the
    // key to 0 consumes it.
    form.OnKeyDown = [&](WinControl&, Key& key, ShiftState) {
        seen.push_back("form " + ShortCutToText(key));
        // F2 is swallowed here, so the editor never sees it, while F3 reaches the editor after the
        // form.
        if (key == keys::F2) key = 0;
    };
    form.a->OnKeyDown = [&](WinControl&, Key& key, ShiftState) {
        seen.push_back("edit " + ShortCutToText(key));
    };
    // Short-cuts are offered before either key-down handler; marking Ctrl+N handled keeps it from
    // both, so it is seen only as "short-cut".
    form.OnShortCut = [&](Form&, ShortCut sc, bool& handled) {
        if (sc == TextToShortCut("Ctrl+N")) {
            seen.push_back("short-cut");
            handled = true;
        }
    };
    ui.Focus(*form.a);
    ui.PressKey("F2");
    ui.PressKey("F3");
    ui.PressKey("Ctrl+N");
    EXPECT_EQ(seen, (std::vector<std::string>{"form F2", "form F3", "edit F3", "short-cut"}));
}

TEST(Forms, SystemCommandsAndPostedMessagesReachTheForm) {
    TestDriver ui;
    auto& form = ui.Open<NameDialog>();
    // Perform delivers the system command synchronously, so the state has changed by the time it
    // returns.
    form.Perform(msgs::SysCommand, syscmd::Maximize);
    EXPECT_EQ(form.GetWindowState(), WindowState::Maximized);

    std::vector<int64_t> received;
    form.OnMessage = [&](WinControl&, Message& m) { received.push_back(m.wparam); };
    // The form's handler records the wparam 7 that the message carries.
    ui.App().PostMessage(&form, {msgs::User + 1, 7});
    EXPECT_TRUE(received.empty()) << "posted messages wait for the message loop";
    // Idle runs the message loop, which delivers the queued message.
    ui.Idle();
    EXPECT_EQ(received, std::vector<int64_t>{7});

    // A message posted to a form that is gone is dropped.
    ui.App().PostMessage(&form, {msgs::User + 1, 8});
    // The message with wparam 8 is still queued when the form is closed and deleted; the idle pass
    // drops it, so received keeps only its one entry.
    form.Close();
    delete &form;
    ui.Idle();
    EXPECT_EQ(received.size(), 1u);
}

TEST(Forms, HandlerErrorsReachTheApplicationsExceptionHandler) {
    TestDriver ui;
    // The application title becomes the caption of the error message box.
    ui.App().SetTitle("病人管理");
    auto& form = ui.Open<NameDialog>();
    std::string thrown = "保存失败.";
    Button& save = Button::Add(form, {.name = "btn_Save", .on_click = [&] {
                                          // Clearing thrown selects Abort, a silent exception that
                                          // produces neither a message box nor a call to
                                          // OnException.
                                          if (thrown.empty()) throw Abort();
                                          throw Error(thrown);
                                      }});
    // The expected message box text is registered before the click that raises it.
    ui.ExpectMessage("保存失败.");
    ui.Click(save);
    // With no OnException set, the error appears as a message box captioned with the application
    // title and carrying the error icon.
    EXPECT_EQ(ui.Messages().back().caption, "病人管理");
    EXPECT_EQ(ui.Messages().back().flags, mb::IconError);

    std::vector<std::string> handled;
    // Once OnException is set, errors go to it instead of a message box, so the message count
    // stays at the one from the first click.
    ui.App().OnException = [&](const std::exception& e) { handled.push_back(e.what()); };
    thrown = "其他错误";
    ui.Click(save);
    thrown.clear();  // a silent abort reaches nobody
    ui.Click(save);
    EXPECT_EQ(handled, std::vector<std::string>{"其他错误"});
    EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST(Forms, AnEndingApplicationEndsModalLoopsWithCancel) {
    TestDriver ui;
    auto& dialog = Form::Make<NameDialog>(nullptr);
    ui.OnModalOnce("TNameDialog", [&](Form&) {
        // Terminate followed by an idle pass makes the loop end, and ShowModal returns Cancel
        // although no button was pressed.
        ui.App().Terminate();
        ui.Idle();
    });
    EXPECT_EQ(dialog.ShowModal(), mr::Cancel);
}

// A dialog that turns Enter into Tab except in controls tagged -1, the way record dialogs
// extend the dialog keys; it judges an inner editor by its editor and a grid site by its grid.
class EnterAsTabForm : public TabForm {
public:
    using TabForm::TabForm;
    // For each Enter, holds the class name of the control that decided it, after inner editors and
    // grid sites have been mapped to their containers.
    std::vector<std::string> judged;

protected:
    // Overrides the dialog-key hook; the key may be rewritten before Form::DialogKey handles it,
    // and a Tab from here moves the focus.
    bool DialogKey(Key& key, ShiftState shift) override {
        if (key == keys::Return) {
            Control* control = ActiveControl();
            // Only an active control whose class name starts with "Tcx" and that has a parent is
            // mapped; any other control is judged as it is.
            if (control && StartsWith(control->ClassName(), "Tcx") && control->Parent()) {
                // An inner editor is replaced by the editor that owns it, so the Tag tested is the
                // one set on the TextEdit, as in c->SetTag(-1).
                if (auto* inner = dynamic_cast<InnerEdit*>(control))
                    control = &inner->GetEditor();
                else if (control->ClassName() == "TcxGridSite")
                    control = control->Parent();
            }
            // An empty string is recorded when no control is active.
            judged.push_back(control ? control->ClassName() : "");
            // Enter stays Enter on a control tagged -1; on any other active control it becomes
            // Tab.
            if (control && control->Tag() != -1) key = keys::Tab;
        }
        // Always delegates to the base handling, with the key possibly rewritten.
        return Form::DialogKey(key, shift);
    }
};

TEST(Forms, DialogKeysCanTurnEnterIntoTabJudgingInnerEditorsByTheirContainer) {
    TestDriver ui;
    auto& form = ui.Open<EnterAsTabForm>();
    // Created after a, b, c and d, the grid becomes the last tab stop.
    auto& grid = form.Create<Grid>("cg_List");
    grid.SetParent(&form);
    form.c->SetTag(-1);
    ui.Focus(*form.a);
    // The active control is the inner editor, which is why DialogKey maps it back to its editor.
    EXPECT_EQ(form.ActiveControl()->ClassName(), "TcxCustomInnerTextEdit");
    ui.PressKey("Enter");
    EXPECT_TRUE(form.b->ContainsFocus());
    ui.PressKey("Enter");
    EXPECT_TRUE(form.c->ContainsFocus());
    // c is tagged -1, so Enter stays Enter and the focus does not move.
    ui.PressKey("Enter");
    EXPECT_TRUE(form.c->ContainsFocus()) << "a control tagged -1 keeps its Enter";
    ui.Focus(grid);
    // Focusing the grid activates its site control, which DialogKey judges by its parent grid; the
    // grid's Tag is not -1.
    EXPECT_EQ(form.ActiveControl()->ClassName(), "TcxGridSite");
    ui.PressKey("Enter");
    EXPECT_TRUE(form.a->ContainsFocus()) << "from the grid, the last tab stop, around to the first";
    // a, b and c (twice) are judged as their TcxTextEdit, and the grid site as TcxGrid.
    EXPECT_EQ(form.judged,
              (std::vector<std::string>{"TcxTextEdit", "TcxTextEdit", "TcxTextEdit", "TcxGrid"}));
}

// A window that is a message box of its own, as the module's message box is.
class OwnMessageBox : public Form {
public:
    using Form::Form;
    // Returning a content makes the driver treat ShowModal on this form as a message box, matched
    // by its text and answered with one of the listed results.
    std::optional<MessageBoxContent> AsMessageBox() const override {
        MessageBoxContent box;
        box.text = "确实要停用病人[张三]的信息吗？";
        box.caption = "提示";
        box.flags = mb::YesNo | mb::IconQuestion;
        // Each button pairs its caption with the modal result it returns.
        box.buttons = {{"是(&Y)", mr::Yes}, {"否(&N)", mr::No}};
        return box;
    }
};

TEST(Forms, FormsThatAreMessageBoxesAreAnsweredAsMessageBoxes) {
    {
        TestDriver ui;
        // The expected answer mr::Yes becomes ShowModal's result.
        ui.ExpectMessage("确实要停用病人[张三]的信息吗？", mr::Yes);
        EXPECT_EQ(Form::MakePlain<OwnMessageBox>(nullptr).ShowModal(), mr::Yes);
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].buttons.front().first, "是(&Y)");
        // The recorded message also carries the form that showed it.
        EXPECT_NE(ui.Messages()[0].form, nullptr);
    }
    // Without an ExpectMessage, the driver reports an unexpected message box and answers with
    // mr::No.
    EXPECT_NONFATAL_FAILURE(
        {
            TestDriver other;
            EXPECT_EQ(Form::MakePlain<OwnMessageBox>(nullptr).ShowModal(), mr::No)
                << "the safe answer";
        },
        "unexpected message box");
}

TEST(Forms, HandlesAreStableAndUnique) {
    TestDriver ui;
    auto& form = ui.Open<TabForm>();
    // Repeated calls return the same handle, and two different controls get different handles.
    EXPECT_EQ(form.Handle(), form.Handle());
    EXPECT_NE(form.a->Handle(), form.b->Handle());
}

}  // namespace
}  // namespace qm::ui
