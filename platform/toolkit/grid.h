#pragma once
// The grid control: levels, each showing a view, offered as tabs; the active level's view is
// the one shown. The grid's site (class "TcxGridSite") is the control that actually holds the
// focus for the grid; keys and double-clicks on it go to the active view.

#include <string>
#include <vector>

#include "platform/toolkit/control.h"
#include "platform/toolkit/grid_view.h"

namespace qm::ui {

class Grid;

struct LevelDef {
    std::string name{};
    std::string caption{};
    GridTableView* view = nullptr;
    bool visible = true;
};

class GridLevel : public Component {
public:
    explicit GridLevel(Component* owner) : Component(owner) {}
    ~GridLevel() override;
    std::string ClassName() const override { return "TcxGridLevel"; }
    std::string Kind() const override { return "grid_level"; }

    Grid* GetGrid() const { return grid_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    GridTableView* View() const { return view_; }
    // Gives the level a view; a view shows on one level at a time, so it leaves its old level.
    void SetView(GridTableView* view);
    // Position among the grid's levels (the tab's position).
    int Index() const;

    bool DescribedByAnother() const override { return grid_ != nullptr; }
    Description Describe() const override;

private:
    friend class Grid;
    Grid* grid_ = nullptr;
    std::string caption_;
    bool visible_ = true;
    GridTableView* view_ = nullptr;
};

class GridSite : public WinControl {
public:
    GridSite(Component* owner, Grid& grid);
    std::string ClassName() const override { return "TcxGridSite"; }
    std::string Kind() const override { return "grid_site"; }
    void KeyDown(Key& key, ShiftState shift) override;
    void DblClick() override;

private:
    Grid& grid_;
};

class Grid : public WinControl {
public:
    explicit Grid(Component* owner);
    ~Grid() override;

    std::string ClassName() const override { return "TcxGrid"; }
    std::string Kind() const override { return "grid"; }

    // Creates a view of type V (GridTableView, GridBandedTableView) owned by the grid's
    // owner and belonging to this grid.
    template <class V = GridTableView>
    V& CreateView(std::string name) {
        Component* owner = Owner() ? Owner() : this;
        V& view = owner->Create<V>(std::move(name));
        view.grid_ = this;
        views_.push_back(&view);
        return view;
    }
    const std::vector<GridTableView*>& Views() const { return views_; }

    GridLevel& AddLevel(const LevelDef& def);
    const std::vector<GridLevel*>& Levels() const { return levels_; }
    GridLevel& Level(int index) const { return *levels_.at(static_cast<size_t>(index)); }

    // The level shown (the active tab); the first level until another is chosen.
    GridLevel* ActiveLevel() const;
    // Activates a level: OnActiveTabChanged runs when it changes.
    void SetActiveLevel(GridLevel* level);
    int ActiveLevelIndex() const;
    void SetActiveLevelIndex(int index);
    // The active level's view.
    GridTableView* ActiveView() const;
    // Whether the levels show as tabs.
    bool ShowTabs() const { return show_tabs_; }
    void SetShowTabs(bool value) { show_tabs_ = value; }
    Event<Grid&, GridLevel*> OnActiveTabChanged;

    GridSite& Site() const { return *site_; }
    WinControl* FocusTarget() override { return site_; }
    bool TabIntoChildren() const override { return false; }

    Description Describe() const override;

private:
    friend class GridTableView;
    friend class GridLevel;
    void ViewDestroyed(GridTableView* view);
    void LevelDestroyed(GridLevel* level);

    GridSite* site_ = nullptr;
    std::vector<GridTableView*> views_;
    std::vector<GridLevel*> levels_;
    GridLevel* active_ = nullptr;
    bool show_tabs_ = true;
};

}  // namespace qm::ui
