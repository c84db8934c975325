/*
 * Implements bar items and the manager that keeps them. BarManager::Add registers an item and then
 * calls Apply to copy a BarItemDef into it. While an item is linked to an action, the link calls
 * FollowAction to copy the action's state into the item. A click first checks Runnable, then
 * executes the linked action or raises OnClick. The manager keeps raw item pointers in items_, in
 * each tool bar and in the sub-item and drop-down lists. An item's destructor unregisters it from
 * all of these, and the manager's destructor clears every item's back pointer. Describe builds a
 * tree: the bars with their items, then the items that are on no bar.
 */
#include "platform/toolkit/bars.h"

#include <algorithm>

#include "platform/text/strings.h"

namespace qm::ui {
namespace {
template <class T>
void EraseValue(std::vector<T*>& list, const T* value) {
    // Removes every occurrence of the value, not just the first; when the value is absent the list
    // is unchanged.
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}
}  // namespace

// ---- BarItem

BarItem::BarItem(Component* owner)
    : Component(owner), link_([this](Action& a) { FollowAction(a); }) {}

// Unregistering here removes the item from the manager's item list, bar lists and sub-lists, so no
// list keeps a pointer to a destroyed item.
BarItem::~BarItem() {
    if (manager_) manager_->Unregister(this);
}

void BarItem::Apply(const BarItemDef& def) {
    caption_ = def.caption;
    hint_ = def.hint;
    // The def carries the short-cut as text; it is stored as a ShortCut code.
    shortcut_ = TextToShortCut(def.shortcut);
    visible_ = def.visible;
    shortcut_only_ = def.shortcut_only;
    enabled_ = def.enabled;
    image_index_ = def.image_index;
    SetTag(def.tag);
    OnClick = def.on_click;
    // The action is linked only after the def's own values are stored.
    if (def.action) SetAction(def.action);
}

// shortcut_only_ is left as it was, so a short-cut-only item still reports Visible() false even
// when the action is visible. The tag and OnClick are also untouched.
void BarItem::FollowAction(Action& a) {
    caption_ = a.Caption();
    hint_ = a.Hint();
    shortcut_ = a.GetShortCut();
    visible_ = a.Visible();
    enabled_ = a.Enabled();
    image_index_ = a.ImageIndex();
}

void BarItem::Click() {
    // A hidden item never runs, whoever clicks it (a menu item or a copy of one included).
    if (!Runnable()) return;
    // A linked action takes over the click completely: OnClick is not raised then.
    if (Action* a = GetAction()) {
        a->Execute();
    } else {
        OnClick(*this);
    }
}

void BarItem::Publish(PropertyTable& table) const {
    Component::Publish(table);
    // The property table's getters and setters need a mutable item, so the const is cast away.
    auto* self = const_cast<BarItem*>(this);
    PublishCaptionVisibleEnabled(table, self);
}

Description BarItem::Describe() const {
    Description d = BaseDescription();
    d.caption = caption_;
    // Visible() rather than visible_, so a short-cut-only item is described as hidden.
    d.visible = Visible();
    d.enabled = enabled_;
    // A short-cut of 0 means none, so no entry is written for it.
    if (shortcut_) d.Set("shortcut", ShortCutToText(shortcut_));
    if (!hint_.empty()) d.Set("hint", hint_);
    if (GetAction()) d.Set("action", GetAction()->Name());
    return d;
}

// ---- BarButton

void BarButton::Apply(const BarItemDef& def) {
    BarItem::Apply(def);
    style_ = def.style;
    group_index_ = def.group_index;
    allow_all_up_ = def.allow_all_up;
    drop_down_ = def.items;
    // SetDown comes after the group fields are set, so group rules apply. Add also calls Apply
    // after Register, so pressing a button here raises the others in its group. down_ starts
    // false, so def.down false does nothing.
    SetDown(def.down);
}

void BarButton::FollowAction(Action& a) {
    BarItem::FollowAction(a);
    // Only check buttons mirror the action's Checked state. down_ is set directly, without the
    // group handling in SetDown.
    if (style_ == BarButtonStyle::Check) down_ = a.Checked();
}

void BarButton::SetDown(bool down) {
    if (down == down_) return;
    // Example: group 2 holds A (down) and B (up), and AllowAllUp is off. A.SetDown(false) finds no
    // other button down and returns, so A stays down.
    if (!down && group_index_ > 0 && !allow_all_up_) {
        // The pressed button of a group goes up only when another one goes down.
        bool other_down = false;
        if (Manager()) {
            for (BarItem* item : Manager()->Items()) {
                auto* b = dynamic_cast<BarButton*>(item);
                if (b && b != this && b->group_index_ == group_index_ && b->down_)
                    other_down = true;
            }
        }
        // A button with no manager has no group to check, so it may always go up.
        if (!other_down && Manager()) return;
    }
    down_ = down;
    // Group index 0 means no group. The other members are raised directly through down_, because
    // SetDown(false) would refuse to raise the pressed one.
    if (down_ && group_index_ > 0 && Manager()) {
        for (BarItem* item : Manager()->Items()) {
            auto* b = dynamic_cast<BarButton*>(item);
            if (b && b != this && b->group_index_ == group_index_) b->down_ = false;
        }
    }
}

void BarButton::Click() {
    // Checked here so a disabled or hidden button does not toggle; BarItem::Click checks again.
    if (!Runnable()) return;
    if (style_ == BarButtonStyle::Check) {
        // An up button goes down, raising its group. A down button goes up only when it has no
        // group or AllowAllUp is set. The state changes before the click runs, so the action or
        // OnClick sees the new state.
        if (!down_)
            SetDown(true);
        else if (group_index_ == 0 || allow_all_up_)
            down_ = false;
    }
    BarItem::Click();
}

Description BarButton::Describe() const {
    Description d = BarItem::Describe();
    if (style_ == BarButtonStyle::Check) {
        d.Set("style", "check");
        d.Set("down", down_ ? "1" : "0");
    } else if (style_ == BarButtonStyle::DropDown) {
        d.Set("style", "drop_down");
        // Drop-down items are described as children of the button.
        for (BarItem* item : drop_down_) d.children.push_back(item->Describe());
    }
    return d;
}

// ---- BarSubItem

void BarSubItem::Apply(const BarItemDef& def) {
    BarItem::Apply(def);
    // The def's items become the sub-menu's entries.
    items_ = def.items;
}

Description BarSubItem::Describe() const {
    Description d = BarItem::Describe();
    for (BarItem* item : items_) d.children.push_back(item->Describe());
    return d;
}

// ---- BarEdit

void BarEdit::Apply(const BarItemDef& def) {
    BarItem::Apply(def);
    text_ = def.text;
}

void BarEdit::SetText(std::string text) {
    // Setting the same text raises no OnChange.
    if (text == text_) return;
    text_ = std::move(text);
    OnChange(*this);
}

Description BarEdit::Describe() const {
    Description d = BarItem::Describe();
    d.value = text_;
    return d;
}

// ---- BarCombo

void BarCombo::Apply(const BarItemDef& def) {
    BarEdit::Apply(def);
    // BarEdit::Apply has already stored the def's text.
    items_ = def.list;
}

int BarCombo::ItemIndex() const {
    // Exact match, first hit. Example: items {"a","b"}: text "b" gives 1, text "B" gives -1.
    auto it = std::find(items_.begin(), items_.end(), Text());
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void BarCombo::SetItemIndex(int index) {
    // Valid range is -1 to size-1. Example: with 3 items, 3 and -2 throw, and -1 clears the text.
    if (index < -1 || index >= static_cast<int>(items_.size())) {
        throw Error("List index out of bounds (" + std::to_string(index) + ")");
    }
    // Goes through SetText, so OnChange fires only when the text really changes.
    SetText(index < 0 ? std::string() : items_[static_cast<size_t>(index)]);
}

Description BarCombo::Describe() const {
    Description d = BarEdit::Describe();
    // Each combo item becomes a one-column row.
    for (const std::string& item : items_) d.rows.push_back({item});
    return d;
}

// ---- BarManager

BarManager::BarManager(Component* owner) : Component(owner) {}

BarManager::~BarManager() {
    // Clearing the back pointers means items destroyed later do not call Unregister on this dead
    // manager.
    for (BarItem* item : items_) item->manager_ = nullptr;
    items_.clear();
}

void BarManager::Register(BarItem& item) {
    item.manager_ = this;
    items_.push_back(&item);
}

void BarManager::Unregister(BarItem* item) {
    // The item leaves items_ first, so the scan below does not touch the item's own lists.
    EraseValue(items_, item);
    for (ToolBar& bar : bars_) EraseValue(bar.items, item);
    for (BarItem* other : items_) {
        if (auto* sub = dynamic_cast<BarSubItem*>(other)) {
            // The accessors return const lists, so each list is copied, edited and stored back.
            // BarEdit and BarCombo have no item lists and are skipped.
            auto list = sub->Items();
            EraseValue(list, item);
            sub->SetItems(std::move(list));
        } else if (auto* button = dynamic_cast<BarButton*>(other)) {
            auto list = button->DropDownItems();
            EraseValue(list, item);
            button->SetDropDownItems(std::move(list));
        }
    }
    item->manager_ = nullptr;
}

ToolBar& BarManager::AddBar(std::string name, std::string caption, std::vector<BarItem*> items) {
    // bars_ is a deque, so the returned reference stays valid when more bars are added. A new bar
    // is visible.
    bars_.push_back(ToolBar{std::move(name), std::move(caption), true, std::move(items)});
    return bars_.back();
}

ToolBar* BarManager::FindBar(std::string_view name) {
    for (ToolBar& bar : bars_) {
        // Returns the first bar whose name matches under SameText; nullptr when none does.
        if (SameText(bar.name, name)) return &bar;
    }
    return nullptr;
}

bool BarManager::IsShortCut(ShortCut shortcut) {
    // 0 means no short-cut and never matches.
    if (shortcut == 0) return false;
    for (BarItem* item : items_) {
        // Items linked to an action are skipped. Runnable admits short-cut-only items although
        // they are hidden. Only the first match, in registration order, is clicked.
        if (!item->GetAction() && item->GetShortCut() == shortcut && item->Runnable()) {
            item->Click();
            return true;
        }
    }
    return false;
}

Description BarManager::Describe() const {
    Description d = BaseDescription();
    for (const ToolBar& bar : bars_) {
        Description b;
        b.kind = "tool_bar";
        b.name = bar.name;
        b.caption = bar.caption;
        b.visible = bar.visible;
        // An item placed on several bars is described under each of them.
        for (BarItem* item : bar.items) b.children.push_back(item->Describe());
        d.children.push_back(std::move(b));
    }
    // Items on no bar (menus, hidden commands with short-cuts) are listed too.
    for (BarItem* item : items_) {
        bool on_bar = std::any_of(bars_.begin(), bars_.end(), [&](const ToolBar& bar) {
            return std::find(bar.items.begin(), bar.items.end(), item) != bar.items.end();
        });
        // An item that appears only in a sub-item or drop-down list is on no bar, so it is listed
        // here as well as under its parent.
        if (!on_bar) d.children.push_back(item->Describe());
    }
    return d;
}

}  // namespace qm::ui
