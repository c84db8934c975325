/*
 * Keeps a page control's list of tab sheets and which one shows. AddPage creates each sheet
 * through the design owner, links it back to this control and makes it active when no page is.
 * SetActivePage hides the old page and shows the new one only after OnChanging allows it. A sheet
 * being destroyed reports to its control, so the list and the active page drop it.
 */
#include "platform/toolkit/page_control.h"

#include <algorithm>

namespace qm::ui {

TabSheet::~TabSheet() {
    if (pages_) pages_->PageDestroyed(this);
}

int TabSheet::PageIndex() const {
    if (!pages_) return -1;
    const auto& list = pages_->pages_;
    // The index is the page's position in the control's list, so it shifts down when an earlier
    // page is destroyed; an unlinked page answers -1.
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

PageControl::PageControl(Component* owner) : WinControl(owner) { SetBounds(0, 0, 289, 193); }

TabSheet& PageControl::AddPage(const PageDef& def) {
    TabSheet& page = DesignOwner().Create<TabSheet>(def.name);
    page.pages_ = this;
    page.SetCaption(def.caption);
    page.tab_visible_ = def.tab_visible;
    page.SetParent(this);
    page.SetBounds(ClientRect());
    pages_.push_back(&page);
    if (!active_) active_ = &page;
    page.SetVisible(active_ == &page);
    return page;
}

bool PageControl::SetActivePage(TabSheet* page) {
    if (page && page->pages_ != this) throw Error("Page is not in " + Name());
    // Choosing the page already active answers true without raising OnChanging or OnChange;
    // nullptr is accepted and leaves no page visible.
    if (page == active_) return true;
    bool allow = true;
    OnChanging(*this, allow);
    if (!allow) return false;
    if (active_) active_->SetVisible(false);
    active_ = page;
    if (active_) active_->SetVisible(true);
    OnChange(*this);
    return true;
}

int PageControl::ActivePageIndex() const { return active_ ? active_->PageIndex() : -1; }

bool PageControl::SetActivePageIndex(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size())) {
        throw Error("Page index out of range (" + std::to_string(index) + ")");
    }
    return SetActivePage(pages_[static_cast<size_t>(index)]);
}

void PageControl::PageDestroyed(TabSheet* page) {
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    if (active_ == page) active_ = nullptr;
}

Description PageControl::Describe() const {
    Description d = WinControl::Describe();
    d.Set("active_page", std::to_string(ActivePageIndex()));
    return d;
}

}  // namespace qm::ui
