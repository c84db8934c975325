#include <gtest/gtest.h>

#include "platform/toolkit/bars.h"
#include "platform/toolkit/button.h"
#include "tests/ui/ui_fixture.h"
#include "ui/TCForm.h"
#include "ui/TDForm.h"

namespace qm {
namespace {

using testing::UiTest;

class ProgramWindow : public TCForm {
public:
    using TCForm::TCForm;
    std::string ClassName() const override { return "TFrmQMPatient_VAA1"; }
    void ProgramChanged() override { ++program_changes; }
    int program_changes = 0;

protected:
    void LoadDesign() override {
        SetCaption("病人信息管理");
        auto& bars = Create<ui::BarManager>("dxBarManager1");
        bars.SetFont(ui::Font{"Arial", 8});
    }
};

class LocalDialog : public TDForm {
public:
    using TDForm::TDForm;
    std::string ClassName() const override { return "TLocalDialog"; }
    void ValidateOK(bool&) override { ++validations; }
    int validations = 0;

protected:
    void LoadDesign() override {
        SetCaption("本地对话框");
        ui::Button::Add(*this, {.name = "btn_OK", .caption = "确定", .modal_result = ui::mr::Ok});
    }
};

TEST_F(UiTest, WindowsLogCreationFirstShowAndCloseAndLeaveTheOpenWindowList) {
    auto& form = ui.Open<ProgramWindow>();
    form.Hide();
    form.Show();  // a second show is not logged again
    const std::string expected = "0|Qm.Patient|TFrmQMPatient_VAA1|病人信息管理";
    EXPECT_EQ(Log("创建窗体"), std::vector<std::string>{expected});
    EXPECT_EQ(Log("显示窗体"), std::vector<std::string>{expected});
    EXPECT_EQ(registry.ime_applied, std::vector<std::string>{"TFrmQMPatient_VAA1"});

    form.Close();
    EXPECT_TRUE(form.Closed());
    EXPECT_EQ(Log("关闭窗体"), std::vector<std::string>{expected});
    ui.Idle();  // a window that is not modal is freed on close
    EXPECT_EQ(registry.removed, std::vector<TQmForm*>{&form});
}

TEST_F(UiTest, SetProgramNoAsksTheHostOncePerCommandAndTakesItsIcon) {
    AddIcon("I1105");
    host.ctx->Settings[".Programs Qm.Patient;300"] = "300;1105";
    host.ctx->Settings[".Programs Qm.Patient;301"] = "104004;0";
    auto& form = ui::Form::Make<ProgramWindow>(nullptr);

    form.SetProgramNo(300);
    EXPECT_EQ(form.ProgramNo(), 300);
    EXPECT_EQ(form.IconNo(), 1105);
    EXPECT_EQ(form.Icon(), "I1105");
    EXPECT_EQ(form.WindowIcon().Width, 16);

    // The same command again does not ask: the changed setting is not seen.
    host.ctx->Settings[".Programs Qm.Patient;300"] = "999;0";
    form.SetProgramNo(300);
    EXPECT_EQ(form.ProgramNo(), 300);
    EXPECT_EQ(form.program_changes, 1);

    form.SetProgramNo(301);
    EXPECT_EQ(form.CommandNo(), 301);
    EXPECT_EQ(form.ProgramNo(), 104004);
    EXPECT_EQ(form.IconNo(), 0);
    EXPECT_EQ(form.Icon(), "I1105");  // no icon number: the window keeps its icon
    EXPECT_EQ(form.program_changes, 2);
}

TEST_F(UiTest, DesignedWindowsTakeTheHostFontAndGiveItToTheirBarManager) {
    host.ctx->Font = IQMFontInfo{"微软雅黑", true, 10, kFontBoldItalic};
    auto& form = ui::Form::Make<ProgramWindow>(nullptr);
    const ui::Font& font = form.GetFont();
    EXPECT_EQ(font.name, "微软雅黑");
    EXPECT_EQ(font.size, 10);
    EXPECT_TRUE(font.bold && font.italic);
    ASSERT_NE(form.BarManager(), nullptr);
    EXPECT_EQ(form.BarManager()->GetFont(), font);

    // A font record that says not to use it gives the system message font.
    host.ctx->Font.UseFont = false;
    form.ApplyHostFont();
    EXPECT_EQ(form.GetFont(), ui::Font{});
    EXPECT_EQ(form.BarManager()->GetFont(), ui::Font{});
}

TEST_F(UiTest, FooterAndSizeGripFollowTheWindowsSizeAndLook) {
    auto& dialog = ui::Form::Make<LocalDialog>(nullptr);
    dialog.LookAndFeel().SetKind(ui::LookAndFeelKind::Office2003);
    dialog.SetClientSize(300, 200);
    const ui::Rect grip{283, 183, 300, 200};
    EXPECT_EQ(dialog.SizeGripRect(), grip);
    EXPECT_EQ(dialog.HitTest({290, 190}), kHitBottomRight);
    EXPECT_EQ(dialog.HitTest({150, 100}), kHitClient);

    TCanvas paint = dialog.Paint();
    auto gradients = paint.StepsOf(TPaintKind::Gradient);
    ASSERT_EQ(gradients.size(), 2u);
    EXPECT_EQ(gradients[0].Area, (ui::Rect{0, 0, 300, 158}));    // background above the footer
    EXPECT_EQ(gradients[1].Area, (ui::Rect{0, 158, 300, 200}));  // the 42-pixel footer band
    ASSERT_EQ(paint.StepsOf(TPaintKind::SizeGrip).size(), 1u);
    EXPECT_EQ(paint.StepsOf(TPaintKind::SizeGrip)[0].Area, grip);

    // A footer line keeps its inset except in the Office look; a maximised window has no grip.
    dialog.SetFooterLine(true);
    dialog.SetFooterInset(8);
    EXPECT_EQ(dialog.Paint().StepsOf(TPaintKind::Separator)[0].Area, (ui::Rect{0, 158, 300, 159}));
    dialog.LookAndFeel().SetKind(ui::LookAndFeelKind::Flat);
    EXPECT_TRUE(dialog.Paint().StepsOf(TPaintKind::Gradient).empty());
    EXPECT_EQ(dialog.Paint().StepsOf(TPaintKind::Separator)[0].Area, (ui::Rect{8, 158, 292, 159}));
    dialog.SetWindowState(ui::WindowState::Maximized);
    EXPECT_TRUE(dialog.Paint().StepsOf(TPaintKind::SizeGrip).empty());

    // A border that cannot be sized answers no corner.
    dialog.SetBorderStyle(ui::BorderStyle::Dialog);
    EXPECT_EQ(dialog.HitTest({290, 190}), kHitClient);

    // Child windows show no grip.
    auto& child = ui::Form::Make<ProgramWindow>(nullptr);
    EXPECT_FALSE(child.ShowSizeGrip());
    EXPECT_TRUE(child.Paint().StepsOf(TPaintKind::SizeGrip).empty());
}

TEST_F(UiTest, LocalModalLoopDisablesOnlyTheActiveWindow) {
    auto& other = ui.Open<ProgramWindow>();
    auto& opener = ui.Open<ProgramWindow>();
    ASSERT_TRUE(opener.IsActive());

    auto& dialog = ui::Form::Make<LocalDialog>(nullptr);
    bool opener_enabled = true;
    bool other_enabled = false;
    ui.OnModalOnce("TLocalDialog", [&](ui::Form& f) {
        opener_enabled = opener.Enabled();
        other_enabled = other.Enabled();
        ui.Click(ui.Find<ui::Button>(f, "btn_OK"));
    });
    EXPECT_EQ(dialog.ShowModalLocal(), ui::mr::Ok);
    EXPECT_FALSE(opener_enabled);
    EXPECT_TRUE(other_enabled);
    EXPECT_TRUE(opener.Enabled());
    EXPECT_TRUE(opener.IsActive());
    EXPECT_EQ(dialog.validations, 1);

    // A window the user turned to meanwhile stays active when the dialog's own code closes it.
    ui.OnModalOnce("TLocalDialog", [&](ui::Form& f) {
        other.BringToFront();
        ASSERT_TRUE(other.IsActive());
        f.SetModalResult(ui::mr::Ok);
    });
    EXPECT_EQ(dialog.ShowModalLocal(), ui::mr::Ok);
    EXPECT_TRUE(other.IsActive());
    EXPECT_TRUE(opener.Enabled());
}

TEST_F(UiTest, LocalModalLoopEndsWithCancelOnceTheModuleIsTerminated) {
    auto& dialog = ui::Form::Make<LocalDialog>(nullptr);
    // Ending while the dialog shows: OK gives Cancel, and nothing is validated.
    ui.OnModalOnce("TLocalDialog", [&](ui::Form& f) {
        QmApplication().SetTerminated(true);
        ui.Click(ui.Find<ui::Button>(f, "btn_OK"));
    });
    EXPECT_EQ(dialog.ShowModalLocal(), ui::mr::Cancel);
    EXPECT_EQ(dialog.validations, 0);
    EXPECT_FALSE(dialog.Visible());

    // Already ended: the dialog does not show at all (an unexpected modal form would fail).
    EXPECT_EQ(dialog.ShowModalLocal(), ui::mr::Cancel);
}

}  // namespace
}  // namespace qm
