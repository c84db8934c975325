/*
 * The base constructor records the creation time and the grip size. CreateDesigned loads the
 * design, finds the bar manager and sets the host font. Every setter and bounds change calls
 * Repaint, which paints into a fresh canvas and keeps it, and PaintExtra lets subclasses draw
 * last. DoShow and Activate run their hook only the first time.
 */
#include "ui/TQmBaseForm.h"

#include "frame/TQmApplication.h"
#include "platform/toolkit/application.h"

namespace qm {
namespace {

// Separators drawn by the look's painter.
constexpr ui::Color kSeparatorColor = 0x99A8AC;

// The host's record decides: without UseFont the current font is replaced whole. Otherwise the
// name, size and style are copied onto the current font, so a bold italic style sets both flags.
ui::Font HostFont(const ui::Font& current) {
    IQMFontInfo info = QmApplication().GetFontInfo();
    if (!info.UseFont) return ui::Font{};  // the system message font
    ui::Font font = current;
    font.name = info.Name;
    font.size = info.Size;
    font.bold = info.Style == kFontBold || info.Style == kFontBoldItalic;
    font.italic = info.Style == kFontItalic || info.Style == kFontBoldItalic;
    return font;
}

bool SizeableBorder(ui::BorderStyle style) {
    return style == ui::BorderStyle::Sizeable || style == ui::BorderStyle::SizeToolWin;
}

}  // namespace

TQmBaseForm::TQmBaseForm(ui::Component* owner)
    : ui::Form(owner), look_and_feel_(std::make_unique<ui::LookAndFeel>()) {
    created_at_ = ui::App().Now();
    ui::ScreenMetrics metrics = ui::App().GetScreen().Metrics();
    grip_width_ = metrics.vscroll_width;
    grip_height_ = metrics.hscroll_height;
    // The callback captures this, so the destructor clears it.
    look_and_feel_->OnChanged = [this] { LookAndFeelChanged(); };
    const ui::Rect client = ClientRect();
    // The grip is one scroll-bar width by one scroll-bar height in the bottom-right corner;
    // BoundsChanged recomputes it.
    size_grip_rect_ = {client.right - grip_width_, client.bottom - grip_height_, client.right,
                       client.bottom};
}

TQmBaseForm::~TQmBaseForm() { look_and_feel_->OnChanged = nullptr; }

void TQmBaseForm::CreateDesigned() {
    // This stays false while the design loads, so FontChanged passes no font to a bar manager
    // before one is found.
    font_ready_ = false;
    ui::Form::CreateDesigned();
    SetPopupMode(ui::PopupMode::Auto);
    std::vector<ui::BarManager*> managers = ComponentsOf<ui::BarManager>();
    bar_manager_ = managers.empty() ? nullptr : managers.front();
    // Registers for removal notices, so Notification can drop the pointer when the bar manager
    // goes away.
    if (bar_manager_) bar_manager_->FreeNotification(this);
    font_ready_ = true;
    if (QmApplication().HasHost()) SetFont(HostFont(GetFont()));
}

void TQmBaseForm::Notification(ui::Component* removed) {
    ui::Form::Notification(removed);
    if (removed == bar_manager_) bar_manager_ = nullptr;
}

void TQmBaseForm::ApplyHostFont() {
    if (QmApplication().HasHost()) {
        SetFont(HostFont(GetFont()));
    } else if (ui::Form* main = ui::App().MainForm(); main && main != this) {
        SetFont(main->GetFont());
    } else {
        FontChanged();
    }
}

void TQmBaseForm::FontChanged() {
    if (font_ready_ && bar_manager_) bar_manager_->SetFont(GetFont());
}

void TQmBaseForm::SetFooterHeight(int pixels) {
    // An unchanged value returns without a repaint, and so does each setter below.
    if (pixels == footer_height_) return;
    footer_height_ = pixels;
    Repaint();
}

void TQmBaseForm::SetFooterGradient(bool flag) {
    if (flag == footer_gradient_) return;
    footer_gradient_ = flag;
    Repaint();
}

void TQmBaseForm::SetShowSizeGrip(bool flag) {
    if (flag == show_size_grip_) return;
    show_size_grip_ = flag;
    Repaint();
}

void TQmBaseForm::SetFooterLine(bool flag) {
    if (flag == footer_line_) return;
    footer_line_ = flag;
    Repaint();
}

void TQmBaseForm::SetFooterInset(int pixels) {
    if (pixels == footer_inset_) return;
    footer_inset_ = pixels;
    Repaint();
}

void TQmBaseForm::LookAndFeelChanged() { Repaint(); }

TCanvas TQmBaseForm::Paint() {
    TCanvas canvas;
    const ui::Rect client = ClientRect();
    const bool office = look_and_feel_->Kind() == ui::LookAndFeelKind::Office2003;
    const ui::Rect footer{client.left, client.bottom - footer_height_, client.right, client.bottom};
    // With a footer gradient, the body and the footer get separate gradients: a 300-pixel client
    // with a 42-pixel footer fills 0 to 258, then 258 to 300.
    if (office_background_ && office) {
        ui::Rect back = client;
        if (footer_gradient_) back.bottom -= footer_height_;
        canvas.FillGradient(back, kOffice2003BackTop, kOffice2003BackBottom);
        if (footer_gradient_ && footer_height_ > 0)
            canvas.FillGradient(footer, kOffice2003BackTop, kOffice2003BackBottom);
    }
    if (footer_line_ && footer_height_ > 0) {
        // The Office look draws the line edge to edge; other looks inset it at both ends.
        const int inset = office ? 0 : footer_inset_;
        canvas.Separator({footer.left + inset, footer.top, footer.right - inset, footer.top + 1},
                         kSeparatorColor);
    }
    // A maximised window, or one whose border cannot be resized, gets no grip.
    if (show_size_grip_ && GetWindowState() != ui::WindowState::Maximized &&
        SizeableBorder(GetBorderStyle()))
        canvas.SizeGrip(size_grip_rect_);
    PaintExtra(canvas);
    return canvas;
}

void TQmBaseForm::Repaint() {
    ++repaint_count_;
    last_paint_ = Paint();
}

int TQmBaseForm::HitTest(ui::Point client_point) const {
    if (!ClientRect().Contains(client_point)) return kHitNowhere;
    if (SizeableBorder(GetBorderStyle()) && size_grip_rect_.Contains(client_point))
        return kHitBottomRight;
    return kHitClient;
}

void TQmBaseForm::BoundsChanged() {
    ui::Form::BoundsChanged();
    const ui::Rect client = ClientRect();
    size_grip_rect_ = {client.right - grip_width_, client.bottom - grip_height_, client.right,
                       client.bottom};
    Repaint();
}

void TQmBaseForm::DoShow() {
    ui::Form::DoShow();
    // The flag is set before the hook runs, so a show reached from inside FormShown does not call
    // the hook again.
    if (!shown_once_) {
        shown_once_ = true;
        FormShown();
    }
}

void TQmBaseForm::Activate() {
    ui::Form::Activate();
    if (!activated_once_) {
        activated_once_ = true;
        FormActivated();
    }
}

}  // namespace qm
