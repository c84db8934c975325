/*
 * Builds a message box from a style number. SetFlags picks the icon and buttons, and SetMessage
 * and SetDetail store the texts; each of them calls Relayout, which measures the message, sizes
 * the window and places the buttons and detail box. Relayout does nothing until the constructor
 * has finished, and it runs again at every show. GetReportText and AsMessageBox read the same
 * state back.
 */
#include "ui/TMsgBoxEx.h"

#include <algorithm>

#include "frame/TQmApplication.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/text_measure.h"
#include "ui/MsgBox.h"

namespace qm {
namespace {

constexpr int kIconLeft = 15;
constexpr int kIconTop = 15;
// Each button is 75 pixels wide with a 15-pixel gap, so n buttons span n * 90 pixels.
constexpr int kButtonStep = 90;
constexpr const char* kLineBreak = "\r\n";

// Button kind indexes of kMsgBoxButtonKinds.
constexpr int kYes = 0, kNo = 1, kOk = 2, kCancel = 3, kAbort = 4, kRetry = 5, kIgnore = 6;

// The icon group of a style number; 0 for none (the application's icon).
int IconGroup(int flags) {
    // Styles 1 to 5 give group 0. A style that lies 0 to 5 above 16, 32, 48 or 128 gives that
    // group, and anything else, 0 included, gives 64: for example 33 gives 32 and 67 gives 64.
    if (flags >= 1 && flags <= 5) return 0;
    for (int group : {16, 32, 48, 128}) {
        if (flags >= group && flags <= group + 5) return group;
    }
    return 64;
}

// The button set is the style minus its group: 35 - 32 = 3 gives Yes, No and Cancel. Any set
// outside 1 to 5 gives OK alone, or no buttons when no_buttons is set.
std::vector<int> ButtonKinds(int button_set, bool no_buttons) {
    switch (button_set) {
        case 1:
            return {kOk, kCancel};
        case 2:
            return {kAbort, kRetry, kIgnore};
        case 3:
            return {kYes, kNo, kCancel};
        case 4:
            return {kYes, kNo};
        case 5:
            return {kRetry, kCancel};
        default:
            return no_buttons ? std::vector<int>{} : std::vector<int>{kOk};
    }
}

TQmGraphic ApplicationIcon() {
    const std::string& name = ui::App().Icon();
    // An application with no icon name falls back to the stock "application" picture.
    return TQmGraphic::Stock(name.empty() ? "application" : name,
                             ui::App().GetScreen().Metrics().icon_size);
}

std::string WithoutAmpersands(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

}  // namespace

TMsgBoxEx::TMsgBoxEx(ui::Component* owner) : TQmBaseForm(owner) {
    SetPopupMode(ui::PopupMode::Auto);
    SetBorderStyle(ui::BorderStyle::Dialog);
    SetKeyPreview(true);
    OnKeyDown = [this](ui::WinControl&, ui::Key& key, ui::ShiftState shift) {
        KeyDownHandler(key, shift);
    };
    icon_image_ = &Create<TImage>("IconImage");
    icon_image_->SetParent(this);
    icon_image_->SetBounds(kIconLeft, kIconTop, 0, 0);
    icon_image_->SetPicture(ApplicationIcon());
    auto& memo = Create<ui::MemoEdit>("DetailMemo");
    memo.SetParent(this);
    memo.Properties().SetReadOnly(true);
    memo.SetVisible(false);
    detail_memo_ = &memo;
    SetPosition(ui::FormPosition::ScreenCenter);
    SetCaption(ApplicationTitle());
    SetBounds(Left(), Top(), 350, 120);
    ApplyHostFont();
    // The box takes the window that is active when it is made as its pop-up parent; if that window
    // has a pop-up mode of its own, the box switches to explicit mode.
    if (ui::Form* active = ui::App().ActiveForm(); active && active != this) {
        SetPopupParent(active);
        if (active->GetPopupMode() != ui::PopupMode::None) SetPopupMode(ui::PopupMode::Explicit);
    }
    // Set last, so any Relayout reached during construction returns at once.
    made_ = true;
}

void TMsgBoxEx::SetMessage(const std::string& text) {
    if (text == message_) return;
    message_ = text;
    Relayout();
    Repaint();
}

void TMsgBoxEx::SetDetail(const std::string& text) {
    detail_ = text;
    detail_memo_->SetEditValue(Variant(text));
    // An empty text hides the box and gives it no height; Relayout reads both.
    detail_memo_->SetVisible(!text.empty());
    detail_height_ = text.empty() ? 0 : kMsgBoxDetailHeight;
    Relayout();
}

void TMsgBoxEx::SetFlags(int flags) {
    // The old buttons are deleted before a new set is built; style -1 leaves the box with no
    // buttons.
    if (flags == flags_) return;
    for (ui::Button* b : buttons_) delete b;
    buttons_.clear();
    flags_ = flags;
    if (flags == -1) {
        Relayout();
        return;
    }
    const int group = IconGroup(flags);
    // A picture set by SetCustomIcon survives later style changes.
    if (!custom_icon_) ChooseIcon(group);
    bool first = true;
    for (int kind : ButtonKinds(flags - group, no_buttons_)) {
        ui::Button& button = Create<ui::Button>("");
        button.SetParent(this);
        button.SetTabStop(true);
        button.SetCaption(kMsgBoxButtonKinds[kind].Caption);
        button.SetModalResult(kMsgBoxButtonKinds[kind].Result);
        button.SetDefault(first);
        button.SetBounds(0, 0, kMsgBoxButtonWidth, kMsgBoxButtonHeight);
        buttons_.push_back(&button);
        first = false;
    }
    Relayout();
}

void TMsgBoxEx::ChooseIcon(int group) {
    const int size = ui::App().GetScreen().Metrics().icon_size;
    switch (group) {
        case 16:
            icon_image_->SetPicture(TQmGraphic::Stock("error", size));
            break;
        case 32:
            icon_image_->SetPicture(TQmGraphic::Stock("question", size));
            break;
        case 48:
            icon_image_->SetPicture(TQmGraphic::Stock("warning", size));
            break;
        case 64:
            icon_image_->SetPicture(TQmGraphic::Stock("information", size));
            break;
        default:
            icon_image_->SetPicture(ApplicationIcon());
            break;
    }
}

void TMsgBoxEx::SetCustomIcon(const TQmGraphic& picture) {
    custom_icon_ = true;
    icon_image_->SetPicture(picture);
    Relayout();
}

void TMsgBoxEx::RemoveCaptionLineBreaks() {
    std::string caption = Caption();
    caption.erase(std::remove_if(caption.begin(), caption.end(),
                                 [](char c) { return c == '\r' || c == '\n'; }),
                  caption.end());
    SetCaption(caption);
}

void TMsgBoxEx::Relayout() {
    if (!made_) return;
    const bool with_detail = detail_memo_->Visible();
    // The band below the content is 40 pixels for the buttons, plus 80 when the detail box shows;
    // style -1 has no band unless buttons are suppressed.
    button_area_height_ = (flags_ != -1 || no_buttons_) ? detail_height_ + 40 : 0;

    const ui::Rect work = ui::App().GetScreen().WorkArea();
    const ui::Rect icon = icon_image_->Bounds();
    const int max_width = work.Width() - icon.Width() - 45;
    const int max_height = work.Height() - button_area_height_ - 30;
    if (message_.empty()) {
        text_width_ = 0;
        text_height_ = 0;
    } else {
        ui::WrapOptions options;
        options.expand_tabs = true;
        ui::TextSize size = ui::MeasureText(GetFont(), message_, max_width, options);
        text_width_ = size.width;
        // A message taller than the screen allows is cut to max_height, never below 0.
        text_height_ = std::min(size.height, std::max(0, max_height));
    }

    int content_bottom = 0;
    int spacing = 0;
    // A message shorter than the icon is centred on it: an icon at top 15 and 32 high, with text
    // 16 high, gives a text top of 23.
    if (text_height_ < icon.Height()) {
        text_top_ = icon.top + (icon.Height() - text_height_) / 2;
        content_bottom = icon.bottom;
        spacing = 7;
    } else {
        text_top_ = 15;
        content_bottom = text_height_;
        spacing = 37;
    }
    // For example an icon ending at 47, with no detail and a band of 40, gives 47 + 40 + 7 + 10 =
    // 104.
    const int client_height = content_bottom + button_area_height_ + spacing + 10;
    int client_width = std::max(icon.left + text_width_ + 30, with_detail ? 400 : 320);

    // The button row is centred: three buttons span 270, so in a 320-wide window the first starts
    // at (320 - 270 + 15) / 2 = 32. A row that would start left of 15 widens the window instead.
    const int total = static_cast<int>(buttons_.size()) * kButtonStep;
    if (client_width - 10 < total - 15) client_width = total - 5;
    int left = (client_width - total + 15) / 2;
    if (left < 15) {
        client_width = total + 15;
        left = 15;
    }
    SetClientSize(client_width, client_height);

    const int top = client_height - 40 + (with_detail ? 7 : 0);
    for (ui::Button* b : buttons_) {
        b->SetBounds(left, top, kMsgBoxButtonWidth, kMsgBoxButtonHeight);
        left += kButtonStep;
    }
    if (with_detail) {
        // With a detail box, a single button moves to the right: in a 400-wide window it starts at
        // 310.
        if (buttons_.size() == 1)
            buttons_.front()->SetBounds(client_width - 90, top, kMsgBoxButtonWidth,
                                        kMsgBoxButtonHeight);
        // The detail box fills the top of the band, from 15 to the right edge less 15, above the
        // buttons.
        const int memo_top = client_height - button_area_height_;
        detail_memo_->SetBounds(
            ui::Rect{15, memo_top, client_width - 15, memo_top + detail_height_});
    }
}

void TMsgBoxEx::PaintExtra(TCanvas& canvas) {
    if (!icon_image_) return;
    const ui::Rect client = ClientRect();
    // The text area starts 15 pixels right of the icon, at the top computed by Relayout, and the
    // canvas wraps the message within it.
    canvas.DrawText({icon_image_->Bounds().right + 15, text_top_, client.right - 15, client.bottom},
                    message_, GetFont());
}

void TMsgBoxEx::DoShow() {
    TQmBaseForm::DoShow();
    ui::App().GetPlatform().Beep();
    Relayout();
}

void TMsgBoxEx::KeyDownHandler(ui::Key& key, ui::ShiftState shift) {
    if (key == 'C' && (shift & ui::shift::Ctrl)) {
        ui::Platform& platform = ui::App().GetPlatform();
        platform.Beep();
        // The detail text is copied only when the focus is inside the visible detail box;
        // otherwise the whole report is copied. A key of 0 marks the key as handled.
        const bool in_memo = detail_memo_->Visible() && detail_memo_->ContainsFocus();
        platform.SetClipboardText(in_memo ? detail_memo_->Text() : GetReportText());
        key = 0;
    } else if (key == ui::keys::Escape) {
        SetModalResult(ui::mr::Cancel);
        key = 0;
        if (!Modal()) Close();
    }
}

std::string TMsgBoxEx::GetReportText() const {
    const int dash = ui::TextWidth(GetFont(), "-");
    // The separator matches the message width in dashes: a text width of 300 and a dash width of 6
    // give 50 dashes. A zero dash width gives an empty separator.
    const std::string separator(static_cast<size_t>(dash > 0 ? text_width_ / dash : 0), '-');
    std::string text = separator + kLineBreak;
    auto add = [&](const std::string& part) { text += part + kLineBreak + separator + kLineBreak; };
    add(Caption());
    add(message_);
    add(detail_.empty() ? std::string("无详细信息") : detail_);
    add("消息创建时间：" + DateTimeText(CreatedAt()));
    std::string captions;
    for (const ui::Button* b : buttons_) captions += WithoutAmpersands(b->Caption()) + "   ";
    add(captions);
    return text;
}

std::optional<ui::MessageBoxContent> TMsgBoxEx::AsMessageBox() const {
    ui::MessageBoxContent box;
    box.text = message_;
    box.caption = Caption();
    box.detail = detail_;
    box.flags = flags_;
    for (const ui::Button* b : buttons_)
        box.buttons.emplace_back(b->Caption(), b->GetModalResult());
    return box;
}

}  // namespace qm
