/*
 * Tests MsgBox and MsgBoxEx with no one answering. AnswerWith replaces the platform's message
 * handler so that each box, when shown, is read into a Seen snapshot. The box is then closed with
 * a fixed answer or with whatever a test's action leaves as its modal result. The snapshots
 * collect in seen in show order. Tests compare icon, button captions, results, layout rectangles
 * and caption per box, and use key-sending actions to check the clipboard and beeps.
 */
#include "ui/MsgBox.h"

#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"
#include "ui/TMsgBoxEx.h"

namespace qm {
namespace {

using testing::UiTest;

// What a box looked like while it was shown.
struct Seen {
    std::string icon;
    std::vector<std::string> captions;
    std::vector<ui::ModalResult> results;
    std::vector<ui::Rect> button_bounds;
    int client_width = 0;
    int client_height = 0;
    // Top of the message text; compared across boxes it tells text centred on the icon (24) from
    // text starting at the top margin (15).
    int text_top = 0;
    bool memo_visible = false;
    ui::Rect memo_bounds;
    std::string caption;
};

class MsgBoxTest : public UiTest {
protected:
    // Answers every box with `answer` (or what `act` leaves as its modal result) and keeps
    // what it showed.
    void AnswerWith(ui::ModalResult answer, std::function<void(TMsgBoxEx&)> act = nullptr) {
        ui.Platform().SetMessageHandler([this, answer, act](const ui::MessageBoxContent& content) {
            // A reference dynamic_cast throws std::bad_cast if the shown form is not a TMsgBoxEx,
            // which fails the test.
            auto& box = dynamic_cast<TMsgBoxEx&>(*content.form);
            Seen s;
            s.icon = box.IconImage().Picture().Name;
            for (ui::Button* b : box.Buttons()) {
                s.captions.push_back(b->Caption());
                s.results.push_back(b->GetModalResult());
                s.button_bounds.push_back(b->Bounds());
            }
            s.client_width = box.ClientWidth();
            s.client_height = box.ClientHeight();
            s.text_top = box.TextTop();
            s.memo_visible = box.DetailMemo().Visible();
            s.memo_bounds = box.DetailMemo().Bounds();
            s.caption = box.Caption();
            seen.push_back(s);
            // Without an action the box's buttons are never pressed; the returned value alone
            // becomes what MsgBox gives back.
            if (!act) return answer;
            act(box);
            return box.GetModalResult();
        });
    }
    std::vector<Seen> seen;
};

TEST_F(MsgBoxTest, FlagsChooseIconAndButtons) {
    struct Case {
        int flags;
        const char* icon;
        std::vector<std::string> captions;
        ui::ModalResult answer;
    } cases[] = {
        {36, "question", {"是(&Y)", "否(&N)"}, ui::mr::Yes},
        {0, "information", {"确定(&O)"}, ui::mr::Ok},
        {1, "application", {"确定(&O)", "取消(&C)"}, ui::mr::Cancel},
        {2, "application", {"终止(&A)", "重试(&R)", "忽略(&I)"}, ui::mr::Ignore},
        {19, "error", {"是(&Y)", "否(&N)", "取消(&C)"}, ui::mr::No},
        {53, "warning", {"重试(&R)", "取消(&C)"}, ui::mr::Retry},
        {68, "information", {"是(&Y)", "否(&N)"}, ui::mr::Yes},
        {129, "application", {"确定(&O)", "取消(&C)"}, ui::mr::Ok},
        {7, "information", {"确定(&O)"}, ui::mr::Ok},  // outside every group: OK only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // seen is cleared and the handler reinstalled for each flag value, so seen[0] is always
        // this case's box.
        seen.clear();
        AnswerWith(c.answer);
        EXPECT_EQ(MsgBox("确定删除吗？", "提示", c.flags), c.answer);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].icon, c.icon);
        EXPECT_EQ(seen[0].captions, c.captions);
        // The answer comes from a button of the box.
        EXPECT_NE(std::find(seen[0].results.begin(), seen[0].results.end(), c.answer),
                  seen[0].results.end());
    }
    // The recorded call keeps the flags as passed, 7, even though that box fell back to OK only.
    EXPECT_EQ(ui.Messages().back().flags, 7);
}

TEST_F(MsgBoxTest, LayoutFollowsTheMessageAndTheDetail) {
    AnswerWith(ui::mr::Ok);
    MsgBox("确定删除吗？", "提示", 0);
    MsgBoxEx("确定删除吗？", "明细", "提示", 0);
    MsgBox("第一行\n第二行\n第三行", "提示", 3);
    ASSERT_EQ(seen.size(), 3u);

    // One short line beside the 32-pixel icon: centred on it; the minimum width 320.
    EXPECT_EQ(seen[0].client_width, 320);
    // With one line the single button is centred: (320 - 75) / 2 = 122.5, truncated to 122, and it
    // sits 64 from the top.
    EXPECT_EQ(seen[0].client_height, 104);
    EXPECT_EQ(seen[0].text_top, 24);
    EXPECT_FALSE(seen[0].memo_visible);
    EXPECT_EQ(seen[0].button_bounds, std::vector<ui::Rect>{ui::Rect::FromSize(122, 64, 75, 25)});

    // A detail: at least 400 wide, 80 taller, the single button at the right, the memo above it.
    EXPECT_EQ(seen[1].client_width, 400);
    // The detail adds exactly 80 to the plain box: 104 + 80 = 184. The memo spans 15 to 385, a
    // 15-pixel margin on each side of 400. The button's right edge is also at 385 (310 + 75).
    EXPECT_EQ(seen[1].client_height, 184);
    EXPECT_TRUE(seen[1].memo_visible);
    EXPECT_EQ(seen[1].memo_bounds, (ui::Rect{15, 64, 385, 144}));
    EXPECT_EQ(seen[1].button_bounds, std::vector<ui::Rect>{ui::Rect::FromSize(310, 151, 75, 25)});

    // Three lines are taller than the icon: the text starts at 15; three buttons centred.
    EXPECT_EQ(seen[2].client_height, 129);
    EXPECT_EQ(seen[2].text_top, 15);
    // Three lines push everything down by 25 (129 - 104 and 89 - 64). The buttons are 90 apart, a
    // 75 width plus a 15 gap, and the middle one keeps the single button's 122.
    EXPECT_EQ(seen[2].button_bounds, (std::vector<ui::Rect>{ui::Rect::FromSize(32, 89, 75, 25),
                                                            ui::Rect::FromSize(122, 89, 75, 25),
                                                            ui::Rect::FromSize(212, 89, 75, 25)}));
}

TEST_F(MsgBoxTest, CaptionIsShownOnOneLineAndDefaultsToTheApplicationTitle) {
    AnswerWith(ui::mr::Ok);
    MsgBox("保存成功", "保存\r\n结果\n", 64);
    MsgBox("保存成功", 64);
    // Both the \r\n and the trailing \n are dropped from the caption, leaving its two parts
    // joined.
    EXPECT_EQ(seen[0].caption, "保存结果");
    EXPECT_EQ(seen[1].caption, "Quillmere");
}

TEST_F(MsgBoxTest, EscGivesCancelEvenWithOnlyAnOkButton) {
    AnswerWith(ui::mr::Ok,
               [&](TMsgBoxEx& box) { box.DispatchKey(ui::keys::Escape, ui::shift::None); });
    EXPECT_EQ(MsgBox("已保存", "提示", 0), ui::mr::Cancel);
    EXPECT_EQ(seen[0].captions, std::vector<std::string>{"确定(&O)"});
}

TEST_F(MsgBoxTest, ReportTextIsLoggedAndCopiedWithCtrlC) {
    std::string copied;
    std::string copied_in_memo;
    // With a button focused, Ctrl+C copies the whole report. If the memo shows, focusing it and
    // pressing Ctrl+C again copies just the detail.
    AnswerWith(ui::mr::Yes, [&](TMsgBoxEx& box) {
        box.FocusControl(box.Buttons().front());
        box.DispatchKey('C', ui::shift::Ctrl);
        copied = ui.Platform().ClipboardText();
        if (box.DetailMemo().Visible()) {
            box.FocusControl(&box.DetailMemo());
            box.DispatchKey('C', ui::shift::Ctrl);
            copied_in_memo = ui.Platform().ClipboardText();
        }
        box.SetModalResult(ui::mr::Yes);
    });
    const int beeps = ui.Platform().Beeps();
    EXPECT_EQ(MsgBox("确定删除吗？", "提示", 36), ui::mr::Yes);

    const std::string line = "------------\r\n";  // as wide as the message: 72 pixels of 6
    // The report puts caption, message, detail (a placeholder when there is none), creation time
    // and the button captions with & removed between dashed lines.
    const std::string report = line + "提示\r\n" + line + "确定删除吗？\r\n" + line +
                               "无详细信息\r\n" + line + "消息创建时间：2024-03-08 09:00:00\r\n" +
                               line + "是(Y)   否(N)   \r\n" + line;
    EXPECT_EQ(copied, report);
    // The same report is logged under the dialog category with a fixed prefix before it.
    EXPECT_EQ(Log("对话框"), std::vector<std::string>{"7|Qm.Patient|消息窗口|" + report});
    EXPECT_EQ(ui.Platform().Beeps(), beeps + 2);  // shown, copied

    // In a focused detail box Ctrl+C copies the detail alone.
    MsgBoxEx("读卡失败", "设备未连接\r\n端口 COM3", "读卡", 48);
    EXPECT_EQ(copied_in_memo, "设备未连接\r\n端口 COM3");
    // The full report copied from the button still carries the detail text, ended by \r\n.
    EXPECT_NE(copied.find("设备未连接\r\n端口 COM3\r\n"), std::string::npos);
}

}  // namespace
}  // namespace qm
