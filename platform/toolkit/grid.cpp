/*
 * Keeps a grid's levels and views in two lists of raw pointers, with each level and view pointing
 * back at the grid. Each side unhooks itself when destroyed: a level or view leaving removes
 * itself from the grid's lists, and the grid's destructor clears their back pointers. Until a
 * level is chosen, the first level counts as active, and with no levels the first view counts as
 * the active view. The site passes keys and double-clicks on to the active view.
 */
#include "platform/toolkit/grid.h"

#include <algorithm>

namespace qm::ui {

// ---- GridLevel

GridLevel::~GridLevel() {
    // The back pointer is null once the grid's destructor has run, so a level that outlives its
    // grid does not call into it.
    if (grid_) grid_->LevelDestroyed(this);
}

void GridLevel::SetView(GridTableView* view) {
    if (view == view_) return;
    // A view shows on one level of a grid at a time, so any other level of the same grid that
    // shows it loses it. A null view only detaches; a level outside a grid skips the check.
    if (view && grid_) {
        for (GridLevel* other : grid_->levels_) {
            if (other != this && other->view_ == view) other->view_ = nullptr;
        }
    }
    view_ = view;
}

int GridLevel::Index() const {
    if (!grid_) return -1;
    const auto& levels = grid_->levels_;
    auto it = std::find(levels.begin(), levels.end(), this);
    return it == levels.end() ? -1 : static_cast<int>(it - levels.begin());
}

Description GridLevel::Describe() const {
    Description d = BaseDescription();
    d.caption = caption_;
    d.visible = visible_;
    if (view_) d.Set("view", view_->Name());
    return d;
}

// ---- GridSite

GridSite::GridSite(Component* owner, Grid& grid) : WinControl(owner), grid_(grid) {}

void GridSite::KeyDown(Key& key, ShiftState shift) {
    WinControl::KeyDown(key, shift);
    // A key set to zero while the base handler ran counts as handled and does not reach the view.
    if (key == 0) return;
    if (GridTableView* view = grid_.ActiveView()) view->KeyDown(key, shift);
}

void GridSite::DblClick() {
    WinControl::DblClick();
    if (GridTableView* view = grid_.ActiveView()) view->DblClick();
    grid_.DblClick();
}

// ---- Grid

Grid::Grid(Component* owner) : WinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 250, 200);
    site_ = &Create<GridSite>("", *this);
    site_->SetParent(this);
}

Grid::~Grid() {
    // Clears the back pointers so that levels and views destroyed later skip LevelDestroyed and
    // ViewDestroyed.
    for (GridTableView* v : views_) v->grid_ = nullptr;
    for (GridLevel* l : levels_) l->grid_ = nullptr;
}

GridLevel& Grid::AddLevel(const LevelDef& def) {
    Component* owner = Owner() ? Owner() : this;
    GridLevel& level = owner->Create<GridLevel>(def.name);
    level.grid_ = this;
    level.caption_ = def.caption;
    level.visible_ = def.visible;
    levels_.push_back(&level);
    // The view is set after the level joins the list, so other levels of this grid that show the
    // same view are cleared.
    level.SetView(def.view);
    return level;
}

GridLevel* Grid::ActiveLevel() const {
    if (active_) return active_;
    return levels_.empty() ? nullptr : levels_.front();
}

void Grid::SetActiveLevel(GridLevel* level) {
    if (level && level->grid_ != this) throw Error("Level is not in grid " + Name());
    // Returns early only when the level was already chosen explicitly. Choosing the implicit first
    // level stores it without raising the event. Passing null goes back to the first-level
    // default.
    if (level == ActiveLevel() && active_) return;
    bool changed = level != ActiveLevel();
    active_ = level;
    if (changed) OnActiveTabChanged(*this, level);
}

int Grid::ActiveLevelIndex() const {
    GridLevel* level = ActiveLevel();
    return level ? level->Index() : -1;
}

void Grid::SetActiveLevelIndex(int index) {
    if (index < 0 || index >= static_cast<int>(levels_.size())) {
        throw Error("Level index out of range (" + std::to_string(index) + ")");
    }
    SetActiveLevel(levels_[static_cast<size_t>(index)]);
}

GridTableView* Grid::ActiveView() const {
    if (GridLevel* level = ActiveLevel()) return level->View();
    // A level without a view yields nullptr here; the first view is used only when the grid has no
    // levels.
    return views_.empty() ? nullptr : views_.front();
}

void Grid::ViewDestroyed(GridTableView* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
    for (GridLevel* l : levels_) {
        if (l->view_ == view) l->view_ = nullptr;
    }
}

void Grid::LevelDestroyed(GridLevel* level) {
    levels_.erase(std::remove(levels_.begin(), levels_.end(), level), levels_.end());
    // A destroyed active level makes the first remaining level the active one.
    if (active_ == level) active_ = nullptr;
}

Description Grid::Describe() const {
    Description d = Control::Describe();
    // The focus sits on the site, not the grid, so the grid is focused when it contains the focus.
    d.focused = ContainsFocus();
    d.Set("active_level", std::to_string(ActiveLevelIndex()));
    for (GridLevel* l : levels_) d.children.push_back(l->Describe());
    if (GridTableView* view = ActiveView()) d.children.push_back(view->Describe());
    return d;
}

}  // namespace qm::ui
