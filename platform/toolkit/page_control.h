#pragma once
// Pages with tabs: only the active page shows; OnChanging may refuse a change of page and
// OnChange follows an accepted one.

#include <string>
#include <vector>

#include "platform/toolkit/control.h"

namespace qm::ui {

class PageControl;

struct PageDef {
    std::string name{};
    std::string caption{};
    bool tab_visible = true;
};

class TabSheet : public WinControl {
public:
    explicit TabSheet(Component* owner) : WinControl(owner) {}
    ~TabSheet() override;
    std::string ClassName() const override { return "TcxTabSheet"; }
    std::string Kind() const override { return "page"; }

    PageControl* Pages() const { return pages_; }
    // Whether the tab shows (a page without a tab can still be made active by code).
    bool TabVisible() const { return tab_visible_; }
    void SetTabVisible(bool value) { tab_visible_ = value; }
    int PageIndex() const;

private:
    friend class PageControl;
    PageControl* pages_ = nullptr;
    bool tab_visible_ = true;
};

class PageControl : public WinControl {
public:
    explicit PageControl(Component* owner);
    std::string ClassName() const override { return "TcxPageControl"; }
    std::string Kind() const override { return "page_control"; }

    // A page (owned by the page control's form) placed in this control.
    TabSheet& AddPage(const PageDef& def);
    const std::vector<TabSheet*>& Pages() const { return pages_; }
    TabSheet* ActivePage() const { return active_; }
    // Changes the page: OnChanging may refuse (answers false); OnChange runs after a change.
    bool SetActivePage(TabSheet* page);
    int ActivePageIndex() const;
    bool SetActivePageIndex(int index);

    Event<PageControl&, bool&> OnChanging;
    Event<PageControl&> OnChange;

    Description Describe() const override;

private:
    friend class TabSheet;
    void PageDestroyed(TabSheet* page);
    std::vector<TabSheet*> pages_;
    TabSheet* active_ = nullptr;
};

}  // namespace qm::ui
