/*
 * Builds and runs a tree of menu items. Each MenuItem keeps non-owning child pointers and a parent
 * pointer that Insert, Remove and the destructor keep in step, while items are created on the
 * component found by ItemOwner. Enabled and visible state is read up the parent chain, and a
 * copied item also consults its source_. Menu holds a hidden root item, routes short-cuts down the
 * tree to Click, and deletes its items with itself.
 */
#include "platform/toolkit/menu.h"

#include <algorithm>

#include "platform/text/strings.h"

namespace qm::ui {
namespace {
std::string WithoutAmpersands(std::string_view text) { return ReplaceAll(text, "&", ""); }

// Items belong to the form that holds the menu, so that the window finds them by name.
Component* ItemOwner(MenuItem* item) {
    Component* owner = item->Owner();
    // The root is created by the Menu, so its sub-items go to the menu's own owner; an item with
    // no owner creates sub-items on itself.
    if (dynamic_cast<Menu*>(owner) && owner->Owner()) return owner->Owner();
    return owner ? owner : item;
}
}  // namespace

// ---- MenuItem

MenuItem::MenuItem(Component* owner)
    : Component(owner), link_([this](Action& a) { FollowAction(a); }) {}

MenuItem::~MenuItem() {
    // Sub-items belong to the owner; they only lose their parent.
    for (MenuItem* item : items_) item->parent_ = nullptr;
    items_.clear();
    // Detaching from the parent keeps it from holding a freed pointer; Clear and ~Menu depend on
    // this.
    if (parent_) {
        auto& list = parent_->items_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void MenuItem::Apply(const MenuItemDef& def) {
    caption_ = def.caption;
    // An unknown key name raises Error here, after caption_ is set and before any later field
    // changes.
    shortcut_ = TextToShortCut(def.shortcut);
    hint_ = def.hint;
    visible_ = def.visible;
    enabled_ = def.enabled;
    checked_ = def.checked;
    auto_check_ = def.auto_check;
    radio_item_ = def.radio_item;
    group_index_ = def.group_index;
    image_index_ = def.image_index;
    SetTag(def.tag);
    OnClick = def.on_click;
    if (def.action) SetAction(def.action);
}

void MenuItem::FollowAction(Action& a) {
    caption_ = a.Caption();
    shortcut_ = a.GetShortCut();
    hint_ = a.Hint();
    visible_ = a.Visible();
    enabled_ = a.Enabled();
    checked_ = a.Checked();
    image_index_ = a.ImageIndex();
}

MenuItem& MenuItem::Add(const MenuItemDef& def) {
    // The item is created on ItemOwner, linked under this one, then given its sub-items depth
    // first, so a whole definition tree is built in one call.
    MenuItem& item = ItemOwner(this)->Create<MenuItem>(def.name);
    item.Apply(def);
    Add(item);
    for (const MenuItemDef& sub : def.items) item.Add(sub);
    return item;
}

void MenuItem::Insert(int index, MenuItem& item) {
    // Walks up from this item: if item is this one or any of its parents, inserting it would make
    // a loop.
    for (MenuItem* p = this; p; p = p->parent_) {
        if (p == &item) throw Error("A menu item cannot contain itself");
    }
    if (item.parent_) item.parent_->Remove(item);
    // An item has one parent only, and the index is clamped, so -1 inserts first and a large index
    // appends.
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, &item);
    item.parent_ = this;
}

void MenuItem::Remove(MenuItem& item) {
    auto it = std::find(items_.begin(), items_.end(), &item);
    if (it == items_.end()) return;
    items_.erase(it);
    item.parent_ = nullptr;
}

// Each delete removes the item from items_ through its destructor, which is what ends the loop;
// items go last first.
void MenuItem::Clear() {
    while (!items_.empty()) delete items_.back();
}

MenuItem* MenuItem::FindByCaption(std::string_view caption) const {
    // Ampersands are ignored on both sides, so "&File" finds "File"; only direct children are
    // searched.
    std::string wanted = WithoutAmpersands(caption);
    for (MenuItem* item : items_) {
        if (WithoutAmpersands(item->caption_) == wanted) return item;
    }
    return nullptr;
}

Menu* MenuItem::GetMenu() const {
    const MenuItem* top = this;
    while (top->parent_) top = top->parent_;
    return dynamic_cast<Menu*>(top->Owner());
}

void MenuItem::CopyItemsFrom(const MenuItem& source) {
    if (&source == this) throw Error("A menu cannot copy its own items into itself");
    for (MenuItem* from : source.items_) {
        MenuItem& copy = ItemOwner(this)->Create<MenuItem>("");
        copy.caption_ = from->caption_;
        copy.shortcut_ = from->shortcut_;
        copy.hint_ = from->hint_;
        copy.visible_ = from->visible_;
        copy.enabled_ = from->enabled_;
        copy.checked_ = from->checked_;
        copy.auto_check_ = from->auto_check_;
        copy.radio_item_ = from->radio_item_;
        copy.group_index_ = from->group_index_;
        copy.image_index_ = from->image_index_;
        copy.SetTag(from->Tag());
        copy.OnClick = from->OnClick;
        // source_ ties the copy to its original for the enabled and visible chains;
        // FreeNotification lets Notification clear it when the original goes.
        copy.source_ = from;
        from->FreeNotification(&copy);
        Add(copy);
        if (from->GetAction()) copy.SetAction(from->GetAction());
        copy.CopyItemsFrom(*from);
    }
}

void MenuItem::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    // Checking a radio item clears siblings with the same group_index_ directly, without
    // SetChecked on them; unchecking touches no sibling.
    if (checked_ && radio_item_ && parent_) {
        for (MenuItem* sibling : parent_->items_) {
            if (sibling != this && sibling->radio_item_ && sibling->group_index_ == group_index_) {
                sibling->checked_ = false;
            }
        }
    }
}

bool MenuItem::EnabledInChain() const {
    for (const MenuItem* p = this; p; p = p->parent_) {
        if (!p->enabled_ || (p->source_ && !p->source_->EnabledInChain())) return false;
    }
    return true;
}

bool MenuItem::VisibleInChain() const {
    for (const MenuItem* p = this; p; p = p->parent_) {
        if (!p->visible_ || (p->source_ && !p->source_->VisibleInChain())) return false;
    }
    return true;
}

void MenuItem::Notification(Component* removed) {
    Component::Notification(removed);
    if (removed == source_) source_ = nullptr;
}

void MenuItem::Click() {
    if (!VisibleInChain() || !EnabledInChain()) return;
    // Auto-check applies only without an action: a radio item always becomes checked, any other
    // item toggles.
    if (auto_check_ && !GetAction()) SetChecked(radio_item_ ? true : !checked_);
    if (Action* a = GetAction()) {
        a->Execute();
    } else {
        OnClick(*this);
    }
}

MenuItem* MenuItem::FindShortCut(ShortCut shortcut) {
    if (shortcut == 0) return nullptr;
    // Searches depth first, this item before its children; separator lines never match.
    if (shortcut_ == shortcut && !IsLine()) return this;
    for (MenuItem* item : items_) {
        if (MenuItem* found = item->FindShortCut(shortcut)) return found;
    }
    return nullptr;
}

void MenuItem::Publish(PropertyTable& table) const {
    Component::Publish(table);
    auto* self = const_cast<MenuItem*>(this);
    PublishCaptionVisibleEnabled(table, self);
}

Description MenuItem::Describe() const {
    Description d = BaseDescription();
    d.caption = caption_;
    d.visible = visible_ && (!source_ || source_->VisibleInChain());
    d.enabled = enabled_ && (!source_ || source_->EnabledInChain());
    if (shortcut_) d.Set("shortcut", ShortCutToText(shortcut_));
    if (checked_) d.Set("checked", "1");
    if (GetAction()) d.Set("action", GetAction()->Name());
    for (MenuItem* item : items_) d.children.push_back(item->Describe());
    return d;
}

// ---- Menu

Menu::Menu(Component* owner) : Component(owner) { root_ = &Create<MenuItem>(""); }

Menu::~Menu() {
    // The items belong to the owner (the form); free them with the menu all the same, as a
    // menu and its items go together.
    std::vector<MenuItem*> stack{root_};
    // Collects every item under the root in pre-order, then deletes in reverse so children go
    // before their parents; each destructor detaches from its parent.
    std::vector<MenuItem*> all;
    while (!stack.empty()) {
        MenuItem* item = stack.back();
        stack.pop_back();
        if (item != root_) all.push_back(item);
        for (MenuItem* sub : item->Items()) stack.push_back(sub);
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if ((*it)->Owner() != this) delete *it;
    }
}

bool Menu::IsShortCut(ShortCut shortcut) {
    MenuItem* item = root_->FindShortCut(shortcut);
    // Returns false without clicking when no item has the short-cut or it is hidden or disabled in
    // its chain.
    if (!item || !item->VisibleInChain() || !item->EnabledInChain()) return false;
    item->Click();
    return true;
}

Description Menu::Describe() const {
    Description d = BaseDescription();
    for (MenuItem* item : root_->Items()) d.children.push_back(item->Describe());
    return d;
}

void PopupMenu::Popup(Component* for_component) {
    popup_component_ = for_component;
    OnPopup(*this);
}

}  // namespace qm::ui
