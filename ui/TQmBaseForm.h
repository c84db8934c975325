#pragma once
// The base of every module window, the message box included: the host's font, an Office-style
// painted background with an optional footer band, a size grip in the bottom-right corner of a
// sizeable window, and hooks for the first show and the first activation.
//
// Windows are made with ui::Form::Make<T>(owner, ...) (designed: LoadDesign builds the
// components) or ui::Form::MakePlain<T>(owner, ...).

#include <memory>
#include <string>

#include "platform/text/datetime.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/style.h"
#include "ui/TCanvas.h"

namespace qm {

// Answers of the non-client hit test.
inline constexpr int kHitNowhere = 0;
inline constexpr int kHitClient = 1;
inline constexpr int kHitBottomRight = 17;  // the bottom-right sizing corner

// The two Office 2003 background colours (top and bottom of the gradient).
inline constexpr ui::Color kOffice2003BackTop = 0xFCF1E3;
inline constexpr ui::Color kOffice2003BackBottom = 0xEBC8A9;

class TQmBaseForm : public ui::Form {
public:
    explicit TQmBaseForm(ui::Component* owner);
    ~TQmBaseForm() override;

    std::string ClassName() const override { return "TQmBaseForm"; }

    // Store the value and repaint when it changes.
    void SetFooterHeight(int pixels);
    void SetFooterGradient(bool flag);
    void SetShowSizeGrip(bool flag);
    void SetFooterLine(bool flag);
    void SetFooterInset(int pixels);

    // The host's font when the module runs inside the host (the host's font record when it says
    // so, else the system message font); without a host the main window's font. Then the font
    // change handling (bar manager font, FontChanged).
    void ApplyHostFont();

    // Paints the window onto a fresh canvas: background, footer, size grip, then PaintExtra.
    TCanvas Paint();
    // Asks for a repaint; counted, the last one kept.
    void Repaint();
    int RepaintCount() const { return repaint_count_; }
    const TCanvas& LastPaint() const { return last_paint_; }

    // The non-client hit test at a point of the client area: kHitBottomRight inside the size
    // grip of a sizeable window, kHitClient elsewhere inside, kHitNowhere outside.
    int HitTest(ui::Point client_point) const;

    DateTime CreatedAt() const { return created_at_; }
    bool ShownOnce() const { return shown_once_; }
    bool ActivatedOnce() const { return activated_once_; }
    bool FontReady() const { return font_ready_; }
    // The first bar manager the window owns, or nullptr.
    ui::BarManager* BarManager() const { return bar_manager_; }
    ui::LookAndFeel& LookAndFeel() { return *look_and_feel_; }
    bool OfficeBackground() const { return office_background_; }
    void SetOfficeBackground(bool flag) { office_background_ = flag; }
    bool ShowSizeGrip() const { return show_size_grip_; }
    bool FooterLine() const { return footer_line_; }
    bool FooterGradient() const { return footer_gradient_; }
    int FooterHeight() const { return footer_height_; }
    int FooterInset() const { return footer_inset_; }
    const ui::Rect& SizeGripRect() const { return size_grip_rect_; }
    // The grip's size: the platform's vertical scroll-bar width and horizontal scroll-bar
    // height, read at construction.
    int GripWidth() const { return grip_width_; }
    int GripHeight() const { return grip_height_; }

protected:
    // ---- Hooks, in the order windows meet them. All empty unless stated.
    // Once, at the first show.
    virtual void FormShown() {}
    // Once, at the first activation.
    virtual void FormActivated() {}
    // The look changed: repaints.
    virtual void LookAndFeelChanged();
    // At the end of every paint.
    virtual void PaintExtra(TCanvas& canvas) {}
    // After the form's font changed (the base gives a bar manager the form's font first when
    // the design is loaded; overrides call the base).
    void FontChanged() override;

    // The designed construction: the design, pop-up mode automatic, the bar manager, the host
    // font.
    void CreateDesigned() override;
    void DoShow() override;
    void Activate() override;
    void BoundsChanged() override;
    void Notification(ui::Component* removed) override;

private:
    DateTime created_at_;
    bool shown_once_ = false;
    bool activated_once_ = false;
    bool font_ready_ = false;
    ui::BarManager* bar_manager_ = nullptr;
    std::unique_ptr<ui::LookAndFeel> look_and_feel_;
    bool office_background_ = true;
    bool show_size_grip_ = true;
    bool footer_line_ = false;
    bool footer_gradient_ = false;
    int footer_height_ = 0;
    int footer_inset_ = 0;
    ui::Rect size_grip_rect_;
    int grip_width_ = 0;
    int grip_height_ = 0;
    int repaint_count_ = 0;
    TCanvas last_paint_;
};

}  // namespace qm
