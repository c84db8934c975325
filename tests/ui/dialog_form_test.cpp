/*
 * Tests the dialog base TDForm: Enter acting as Tab and the per-control rule it asks, OK
 * validation, and the frame and footer styling. EntryDialog overrides both hooks only to observe
 * them. CanEnterAsTab logs each control it is asked about before deferring to the base rule.
 * ValidateOK counts calls and runs an optional callback that may refuse.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/vertical_grid.h"
#include "tests/ui/ui_fixture.h"
#include "ui/TDForm.h"

namespace qm {
namespace {

using testing::UiTest;

// Editors a, b and a grid in tab order; c (tag -1), a second grid (tag -1) and a vertical grid
// after them.
class EntryDialog : public TDForm {
public:
    using TDForm::TDForm;
    std::string ClassName() const override { return "TEntryDialog"; }

    // Deferring to TDForm leaves the decision unchanged; the log only shows which control the rule
    // was given, one entry per Enter.
    void CanEnterAsTab(bool& allow, ui::WinControl* control) override {
        judged.push_back(control);
        TDForm::CanEnterAsTab(allow, control);
    }
    void ValidateOK(bool& allow) override {
        ++validations;
        // With validate empty, allow is left as the caller passed it, so the second OK click in
        // the refusal test goes through.
        if (validate) validate(allow);
    }

    ui::TextEdit* a = nullptr;
    ui::TextEdit* b = nullptr;
    ui::TextEdit* c = nullptr;
    ui::Grid* grid = nullptr;
    ui::Grid* kept_grid = nullptr;
    ui::VerticalGrid* record = nullptr;
    ui::VerticalGridRow* name_row = nullptr;
    std::vector<ui::WinControl*> judged;
    std::function<void(bool&)> validate;
    int validations = 0;

protected:
    // Creation order gives the tab order, so Enter from grid lands on c; the controls tagged -1
    // are the ones whose Enter is kept.
    void LoadDesign() override {
        SetCaption("登记");
        a = &ui::AddEditor<ui::TextEdit>(*this, {.name = "edt_A"});
        b = &ui::AddEditor<ui::TextEdit>(*this, {.name = "edt_B"});
        grid = &Create<ui::Grid>("cg_List");
        grid->SetParent(this);
        c = &ui::AddEditor<ui::TextEdit>(*this, {.name = "edt_C", .tag = -1});
        kept_grid = &Create<ui::Grid>("cg_Kept");
        kept_grid->SetParent(this);
        kept_grid->SetTag(-1);
        record = &Create<ui::VerticalGrid>("cvg_Record");
        record->SetParent(this);
        name_row = &record->AddEditorRow({.name = "col_VAA05", .caption = "姓名"});
        ui::Button::Add(*this, {.name = "btn_OK", .caption = "确定", .modal_result = ui::mr::Ok});
        ui::Button::Add(*this,
                        {.name = "btn_Cancel", .caption = "取消", .modal_result = ui::mr::Cancel});
    }
};

TEST_F(UiTest, EnterMovesLikeTabExceptInControlsTaggedMinusOne) {
    auto& dialog = ui.Open<EntryDialog>();
    dialog.SetEnterAsTab(true);
    int enters_kept = 0;
    // Counts Return keys that reach a control's own handler, that is, Enter keys the rule kept
    // instead of turning into Tab.
    auto count_enter = [&](ui::WinControl&, ui::Key& key, ui::ShiftState) {
        if (key == ui::keys::Return) ++enters_kept;
    };
    dialog.c->OnKeyDown = count_enter;
    dialog.kept_grid->Site().OnKeyDown = count_enter;

    struct Case {
        const char* name;
        ui::WinControl* start;
        ui::WinControl* judged;  // what the rule looks at
        ui::WinControl* focus_after;
        // enters_kept is a running total, never reset between cases. It stays 0 for the two cases
        // that move, becomes 1 after c keeps its Enter and 2 after kept_grid does.
        int enters_kept;
    } cases[] = {
        // An editor is judged by itself, not by the inner edit control that has the focus.
        {"editor", dialog.a, dialog.a, dialog.b, 0},
        // A grid is judged by the grid, not by its site (which holds the focus while a cell
        // is edited in place).
        {"grid", dialog.grid, dialog.grid, dialog.c, 0},
        {"editor tagged -1", dialog.c, dialog.c, dialog.c, 1},
        {"grid tagged -1", dialog.kept_grid, dialog.kept_grid, dialog.kept_grid, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.Focus(*c.start);
        dialog.judged.clear();
        ui.PressKey("Enter");
        // Exactly one judgement per key press, so the rule is not asked again for the control that
        // focus moves to.
        ASSERT_EQ(dialog.judged.size(), 1u);
        EXPECT_EQ(dialog.judged[0], c.judged);
        EXPECT_TRUE(c.focus_after->ContainsFocus());
        EXPECT_EQ(enters_kept, c.enters_kept);
    }

    // A cell of a vertical grid being edited in place: judged against the grid, and Enter
    // leaves the grid like Tab.
    ASSERT_TRUE(ui.FocusRow(*dialog.record, *dialog.name_row));
    ui.Type(*dialog.record, *dialog.name_row, "张三");
    dialog.judged.clear();
    ui.PressKey("Enter");
    ASSERT_EQ(dialog.judged.size(), 1u);
    EXPECT_EQ(dialog.judged[0], dialog.record);
    // Focus leaves the vertical grid entirely rather than staying inside it on another row.
    EXPECT_FALSE(dialog.record->ContainsFocus());

    // Without EnterAsTab the rule is not asked.
    dialog.SetEnterAsTab(false);
    ui.Focus(*dialog.a);
    dialog.judged.clear();
    ui.PressKey("Enter");
    EXPECT_TRUE(dialog.judged.empty());
    EXPECT_TRUE(dialog.a->ContainsFocus());
}

// Each case refuses the first OK click in a different way. The callback is then cleared and a
// second click closes with Ok, so two validations are expected. Only an Error produces a host
// message.
TEST_F(UiTest, OkThatValidateOkRefusesKeepsTheDialogOpen) {
    struct Case {
        const char* name;
        std::function<void(bool&)> first_try;
        std::vector<std::string> host_messages;
    } cases[] = {
        {"error", [](bool&) { throw Error("入院日期不能为空！"); }, {"入院日期不能为空！"}},
        {"silent abort", [](bool&) { throw Abort(); }, {}},
        {"refused", [](bool& allow) { allow = false; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.dialogs->messages.clear();
        auto& dialog = ui::Form::Make<EntryDialog>(nullptr);
        dialog.validate = c.first_try;
        bool stayed_open = false;
        ui.OnModalOnce("TEntryDialog", [&](ui::Form& f) {
            ui.Click(ui.Find<ui::Button>(f, "btn_OK"));
            // Read right after the refused click: the dialog must still show and have no modal
            // result yet.
            stayed_open = f.Visible() && f.GetModalResult() == ui::mr::None;
            dialog.validate = nullptr;
            ui.Click(ui.Find<ui::Button>(f, "btn_OK"));
        });
        EXPECT_EQ(dialog.ShowModal(), ui::mr::Ok);
        EXPECT_TRUE(stayed_open);
        EXPECT_EQ(dialog.validations, 2);
        std::vector<std::string> shown;
        for (const IQMMsgInfo& m : host.dialogs->messages) {
            // Every message raised for a failed validation uses the error style and the
            // application title as caption.
            EXPECT_EQ(m.Style, kMbIconError);
            EXPECT_EQ(m.Caption, "Quillmere");
            shown.push_back(m.Message);
        }
        EXPECT_EQ(shown, c.host_messages);
        // Each case makes its own dialog and deletes it here, so the validation count and the
        // callback start fresh.
        delete &dialog;
    }

    // Cancel does not validate.
    auto& dialog = ui::Form::Make<EntryDialog>(nullptr);
    ui.OnModalOnce("TEntryDialog",
                   [&](ui::Form& f) { ui.Click(ui.Find<ui::Button>(f, "btn_Cancel")); });
    EXPECT_EQ(dialog.ShowModal(), ui::mr::Cancel);
    EXPECT_EQ(dialog.validations, 0);
}

TEST_F(UiTest, DialogsHaveADialogFrameWithoutCaptionIconAndAGradientFooter) {
    auto& dialog = ui::Form::Make<EntryDialog>(nullptr);
    // Both extended styles are expected together. The dialog also has no caption icon, a 42-pixel
    // gradient footer and a flash frame that starts hidden inside it.
    EXPECT_EQ(dialog.ExtendedStyle(), kExStyleWindowEdge | kExStyleDlgModalFrame);
    EXPECT_FALSE(dialog.CaptionIcon());
    EXPECT_EQ(dialog.FooterHeight(), 42);
    EXPECT_TRUE(dialog.FooterGradient());
    EXPECT_FALSE(dialog.FlashFrame().Visible());
    EXPECT_EQ(dialog.FlashFrame().Parent(), &dialog);
}

}  // namespace
}  // namespace qm
