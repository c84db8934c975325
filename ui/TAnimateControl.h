#pragma once
// The blinking red frame a dialog lays over an editor row that failed validation: a two-pixel
// ring that shows and hides every 500 ms of the platform's clock while active.

#include <string>

#include "platform/toolkit/control.h"
#include "platform/toolkit/timer.h"
#include "platform/toolkit/vertical_grid.h"

namespace qm {

class TAnimateControl : public ui::WinControl {
public:
    // Hidden, red, its timer stopped; the creator sets its parent.
    explicit TAnimateControl(ui::Component* owner);
    ~TAnimateControl() override;

    std::string ClassName() const override { return "TAnimateControl"; }
    std::string Kind() const override { return "flash_frame"; }

    // Frames the visible client area of `grid`, or `cell_rect` (grid client coordinates) when
    // it is not empty, in the parent's coordinates; then starts blinking.
    void FlashCell(ui::WinControl* grid, const ui::Rect& cell_rect);
    // Frames a row of a vertical grid.
    void FlashCell(ui::VerticalGrid& grid, const ui::VerticalGridRow& row);
    // Shows and starts blinking, or hides and stops.
    void SetActive(bool flag);

    bool Active() const { return active_; }
    ui::WinControl* Grid() const { return grid_; }
    const ui::Rect& CellRect() const { return cell_rect_; }
    const ui::Timer& BlinkTimer() const { return *timer_; }

    // The window's shape: the outer rounded rectangle minus the inner one, in the control's own
    // coordinates.
    struct Ring {
        ui::Rect outer;
        ui::Rect inner;
        int corner = 4;
    };
    const Ring& Region() const { return ring_; }

    ui::Description Describe() const override;

protected:
    void BoundsChanged() override;
    void Notification(ui::Component* removed) override;

private:
    void Blink();

    bool active_ = false;
    ui::WinControl* grid_ = nullptr;
    ui::Rect cell_rect_;
    ui::Timer* timer_ = nullptr;
    Ring ring_;
};

}  // namespace qm
