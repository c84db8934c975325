/*
 * Checks how TCForm windows sit inside the host. ChildWindowTest opens a HostFrame first and
 * copies its window and client-area handles into the host context, so each ListWindow opened
 * afterwards has a place to embed. The tests read back two channels. One is the frame's record of
 * caption-activation messages. The other is the host's FormNotices, whose Action values
 * NoticeActions lists in arrival order.
 */
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"
#include "ui/TCForm.h"

namespace qm {
namespace {

using testing::UiTest;

class ListWindow : public TCForm {
public:
    using TCForm::TCForm;
    std::string ClassName() const override { return "TFrmQMPatient_BAQ1"; }

protected:
    void LoadDesign() override { SetCaption("合约单位管理"); }
};

// The host's frame: a main window with the client area that embedded windows go into.
class HostFrame : public ui::Form {
public:
    using ui::Form::Form;
    std::string ClassName() const override { return "THostFrame"; }
    ui::WinControl* client = nullptr;
    std::vector<int64_t> caption_activations;

protected:
    void LoadDesign() override {
        client = &Create<ui::WinControl>("ClientArea");
        client->SetParent(this);
        OnMessage = [this](ui::WinControl&, ui::Message& m) {
            // Only NcActivate is recorded, with its wparam kept, so a test can count how often the
            // frame's caption was told to stay active.
            if (m.msg == ui::msgs::NcActivate) caption_activations.push_back(m.wparam);
        };
    }
};

class ChildWindowTest : public UiTest {
protected:
    // The frame must be open before any child, because the handles copied here are the ones a
    // child is expected to embed under.
    ChildWindowTest() : frame(ui.Open<HostFrame>()) {
        host.ctx->System.MainWindow = static_cast<Handle>(frame.Handle());
        host.ctx->System.ClientArea = static_cast<Handle>(frame.client->Handle());
    }
    std::vector<int32_t> NoticeActions() const {
        std::vector<int32_t> actions;
        for (const IQMFormInfo& n : host.ctx->FormNotices) actions.push_back(n.Action);
        return actions;
    }
    HostFrame& frame;
};

TEST_F(ChildWindowTest, AChildWindowIsEmbeddedAndTellsTheHostWhenItOpensActivatesAndCloses) {
    auto& child = ui.Open<ListWindow>();
    EXPECT_EQ(child.Parent(), frame.client);
    EXPECT_EQ(child.PreviousParent(), 0u);
    ASSERT_FALSE(host.ctx->FormNotices.empty());
    const IQMFormInfo& opened = host.ctx->FormNotices.front();
    EXPECT_EQ(opened.Action, kFormOpened);
    EXPECT_EQ(opened.Window, static_cast<Handle>(child.Handle()));
    EXPECT_EQ(opened.Caption, "合约单位管理");
    // Opening a child gives exactly two notices, opened then activated. The frame's caption
    // receives one activation message with wparam 1.
    EXPECT_EQ(NoticeActions(), (std::vector<int32_t>{kFormOpened, kFormActivated}));
    // The host's caption stays active while its child window is.
    EXPECT_EQ(frame.caption_activations, std::vector<int64_t>{1});

    child.Close();
    EXPECT_EQ(NoticeActions().back(), kFormClosed);
    EXPECT_TRUE(frame.IsActive());
    // Idle lets the deferred free run, after which the registry holds exactly one removal.
    ui.Idle();
    EXPECT_EQ(registry.removed.size(), 1u);
}

TEST_F(ChildWindowTest, FreeStandingHostsKeepTheWindowApartButStillHearOfIt) {
    // WindowMode 2 leaves the child without a parent and sends no caption activation to the frame,
    // yet the same two notices still arrive.
    host.ctx->Config.WindowMode = 2;
    auto& child = ui.Open<ListWindow>();
    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_EQ(NoticeActions(), (std::vector<int32_t>{kFormOpened, kFormActivated}));
    EXPECT_TRUE(frame.caption_activations.empty());
}

TEST_F(ChildWindowTest, MinimisingHidesTheWindowAndTheCommandShowsItAgain) {
    auto& child = ui.Open<ListWindow>();
    child.Perform(ui::msgs::SysCommand, ui::syscmd::Minimize);
    EXPECT_FALSE(child.Visible());
    // Minimising is turned into hiding: the state stays Normal and activation falls back to the
    // frame.
    EXPECT_EQ(child.GetWindowState(), ui::WindowState::Normal);
    EXPECT_TRUE(frame.IsActive());

    // What the package does when the window's command is executed again.
    ui.App().PostMessage(&child, ui::Message{ui::msgs::SysCommand, kSysCmdShowWindow, 0});
    // The show command was posted, not sent, so Idle is needed to deliver it before the checks.
    ui.Idle();
    EXPECT_TRUE(child.Visible());
    EXPECT_TRUE(child.IsActive());
}

TEST_F(ChildWindowTest, ApplyBorderFollowsTheHostsShowBorderFlag) {
    auto& child = ui.Open<ListWindow>();
    host.ctx->Config.ShowBorder = true;
    // The border style follows ShowBorder each time the command arrives: true gives Sizeable and
    // maximised, false gives None.
    child.Perform(ui::msgs::SysCommand, kSysCmdApplyBorder);
    EXPECT_EQ(child.GetBorderStyle(), ui::BorderStyle::Sizeable);
    EXPECT_EQ(child.GetWindowState(), ui::WindowState::Maximized);

    host.ctx->Config.ShowBorder = false;
    child.Perform(ui::msgs::SysCommand, kSysCmdApplyBorder);
    EXPECT_EQ(child.GetBorderStyle(), ui::BorderStyle::None);
}

TEST_F(ChildWindowTest, ACancelModeBringsTheHostForwardAndAModalChildLeavesTheHostAlone) {
    auto& child = ui.Open<ListWindow>();
    child.Perform(ui::msgs::CancelMode);
    EXPECT_TRUE(frame.IsActive());

    auto& modal = ui::Form::Make<ListWindow>(nullptr);
    modal.SetName("Modal");
    // Notices from the earlier child are dropped so the loop below sees only those raised while
    // the modal window ran.
    host.ctx->FormNotices.clear();
    ui.OnModalOnce("Modal", [&](ui::Form& f) { f.SetModalResult(ui::mr::Cancel); });
    modal.ShowModal();
    for (const IQMFormInfo& n : host.ctx->FormNotices)
        EXPECT_NE(n.Window, static_cast<Handle>(modal.Handle()));
    EXPECT_EQ(modal.Parent(), nullptr);
}

}  // namespace
}  // namespace qm
