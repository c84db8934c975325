/*
 * A frame control that blinks by toggling its visibility on a 500 ms timer while active. FlashCell
 * places it over one cell of a grid or over the grid's visible client area, in the parent's
 * coordinates, and then starts it. It registers for free notification, so a grid destroyed first
 * clears grid_ and stops the frame. BoundsChanged keeps the ring shape in step with the control's
 * size.
 */
#include "ui/TAnimateControl.h"

#include <algorithm>

namespace qm {
namespace {
constexpr int kBlinkMilliseconds = 500;
constexpr int kRingWidth = 2;
}  // namespace

TAnimateControl::TAnimateControl(ui::Component* owner) : ui::WinControl(owner) {
    InitVisible(false);
    SetColor(ui::colors::Red);
    timer_ = &Create<ui::Timer>("");
    timer_->SetEnabled(false);
    timer_->SetInterval(kBlinkMilliseconds);
    timer_->SetOnTimer([this] { Blink(); });
    // Called once here so the ring matches the starting size before any SetBounds.
    BoundsChanged();
}

TAnimateControl::~TAnimateControl() {
    if (grid_) grid_->RemoveFreeNotification(this);
}

void TAnimateControl::FlashCell(ui::WinControl* grid, const ui::Rect& cell_rect) {
    // Stopping first hides the frame while it moves, and lets SetActive(true) below restart it.
    SetActive(false);
    // The previous grid's registration is dropped only when the grid changes.
    if (grid_ && grid_ != grid) grid_->RemoveFreeNotification(this);
    grid_ = grid;
    cell_rect_ = cell_rect;
    // A null grid leaves the frame hidden and stopped.
    if (!grid_) return;
    grid_->FreeNotification(this);
    // The part of the grid's client area that shows, in the frame's parent's coordinates.
    const ui::Rect client = grid_->ClientRect();
    // Negative left and top are clamped to zero, and right and bottom are capped by the client
    // width and height.
    const ui::Rect shown{std::max(0, client.left), std::max(0, client.top),
                         std::min(client.right, client.Width()),
                         std::min(client.bottom, client.Height())};
    const ui::Point origin = grid_->ClientToAncestor({shown.left, shown.top}, Parent());
    // An empty cell rectangle frames the whole shown area. Otherwise the cell, given in grid
    // client coordinates, is moved by the same origin.
    if (cell_rect.IsEmpty()) {
        SetBounds(ui::Rect::FromSize(origin.x, origin.y, shown.Width(), shown.Height()));
    } else {
        SetBounds(cell_rect.Offset(origin.x, origin.y));
    }
    SetActive(true);
}

void TAnimateControl::FlashCell(ui::VerticalGrid& grid, const ui::VerticalGridRow& row) {
    FlashCell(&grid, grid.RowRect(row));
}

void TAnimateControl::SetActive(bool flag) {
    // A repeat call does nothing, so a timer already running is not restarted.
    if (flag == active_) return;
    active_ = flag;
    SetVisible(flag);
    timer_->SetEnabled(flag);
}

void TAnimateControl::Blink() {
    // Toggles only while active.
    if (active_) SetVisible(!Visible());
}

void TAnimateControl::BoundsChanged() {
    ui::WinControl::BoundsChanged();
    ring_.outer = ui::Rect::FromSize(0, 0, Width(), Height());
    // The inner rectangle is two pixels smaller on each side. For a 100x20 control, outer is
    // 0..100 by 0..20 and inner is 2..98 by 2..18.
    ring_.inner = ring_.outer.Inflate(-kRingWidth, -kRingWidth);
}

void TAnimateControl::Notification(ui::Component* removed) {
    ui::WinControl::Notification(removed);
    // Only the framed grid's removal matters. Other components pass to the base class alone.
    if (removed == grid_) {
        grid_ = nullptr;
        SetActive(false);
    }
}

ui::Description TAnimateControl::Describe() const {
    ui::Description d = ui::WinControl::Describe();
    d.Set("active", active_ ? "1" : "0");
    return d;
}

}  // namespace qm
