#pragma once
// The module's own message box: an icon, a word-wrapped message, an optional read-only detail
// box and a row of buttons chosen by the platform's message-box style numbers. Ctrl+C copies
// its content, Esc closes it with Cancel. Show it with MsgBox / MsgBoxEx (MsgBox.h).

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "ui/TImage.h"
#include "ui/TQmBaseForm.h"

namespace qm {

// The buttons a box can show: caption and the result it gives, by kind index.
struct TMsgBoxButtonKind {
    const char* Caption;
    ui::ModalResult Result;
};
inline constexpr TMsgBoxButtonKind kMsgBoxButtonKinds[] = {
    {"是(&Y)", ui::mr::Yes},      {"否(&N)", ui::mr::No},      {"确定(&O)", ui::mr::Ok},
    {"取消(&C)", ui::mr::Cancel}, {"终止(&A)", ui::mr::Abort}, {"重试(&R)", ui::mr::Retry},
    {"忽略(&I)", ui::mr::Ignore},
};

inline constexpr int kMsgBoxButtonWidth = 75;
inline constexpr int kMsgBoxButtonHeight = 25;
inline constexpr int kMsgBoxDetailHeight = 80;

class TMsgBoxEx : public TQmBaseForm {
public:
    // Build with ui::Form::MakePlain<TMsgBoxEx>(owner): dialog border, key preview, the
    // application's icon and title, 350 by 120, the host font, owned by the active window.
    explicit TMsgBoxEx(ui::Component* owner);

    std::string ClassName() const override { return "TMsgBoxEx"; }

    // Relayout and repaint when the text changes.
    void SetMessage(const std::string& text);
    // The detail box shows only a non-empty text; DetailHeight 80 or 0.
    void SetDetail(const std::string& text);
    // Icon group and buttons by style number (nothing when unchanged; -1 only re-lays out).
    void SetFlags(int flags);
    // A picture instead of the icon of the style number.
    void SetCustomIcon(const TQmGraphic& picture);
    void RemoveCaptionLineBreaks();
    // Separator, caption, message, detail (or "无详细信息"), creation time and button captions,
    // each followed by a line break and a separator.
    std::string GetReportText() const;
    // Places icon, text, buttons and detail box from the message's measured size.
    virtual void Relayout();

    const std::string& Message() const { return message_; }
    const std::string& Detail() const { return detail_; }
    int Flags() const { return flags_; }
    bool NoButtons() const { return no_buttons_; }
    void SetNoButtons(bool flag) { no_buttons_ = flag; }
    bool CustomIcon() const { return custom_icon_; }
    TImage& IconImage() const { return *icon_image_; }
    ui::Editor& DetailMemo() const { return *detail_memo_; }
    const std::vector<ui::Button*>& Buttons() const { return buttons_; }
    int TextWidth() const { return text_width_; }
    int TextHeight() const { return text_height_; }
    int TextTop() const { return text_top_; }
    int ButtonAreaHeight() const { return button_area_height_; }
    int DetailHeight() const { return detail_height_; }

    std::optional<ui::MessageBoxContent> AsMessageBox() const override;

protected:
    // Draws the message from (icon right + 15, TextTop) to (client right - 15, bottom).
    void PaintExtra(TCanvas& canvas) override;
    // The base show step, a beep, Relayout.
    void DoShow() override;

private:
    void KeyDownHandler(ui::Key& key, ui::ShiftState shift);
    void ChooseIcon(int group);

    std::string message_;
    std::string detail_;
    int flags_ = -1;
    bool no_buttons_ = false;
    bool custom_icon_ = false;
    bool made_ = false;
    TImage* icon_image_ = nullptr;
    ui::Editor* detail_memo_ = nullptr;
    std::vector<ui::Button*> buttons_;
    int text_width_ = 0;
    int text_height_ = 0;
    int text_top_ = 0;
    int button_area_height_ = 0;
    int detail_height_ = 0;
};

}  // namespace qm
