#pragma once
// Menus: a main menu on a form, pop-up menus on controls, and their items. An item may be
// linked to an action (it then follows the action's state and executes it when clicked).
// A sub-menu's items can be copied into another menu, keeping their actions and handlers.

#include <string>
#include <vector>

#include "platform/toolkit/action.h"
#include "platform/toolkit/component.h"
#include "platform/toolkit/event.h"
#include "platform/toolkit/keys.h"

namespace qm::ui {

class Menu;
class MenuItem;

struct MenuItemDef {
    std::string name{};
    std::string caption{};  // "-" is a separator line
    Action* action = nullptr;
    std::string shortcut{};
    std::string hint{};
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    bool auto_check = false;
    bool radio_item = false;
    int group_index = 0;
    int image_index = -1;
    int64_t tag = 0;
    Event<MenuItem&> on_click{};
    std::vector<MenuItemDef> items{};  // a sub-menu
};

class MenuItem : public Component {
public:
    explicit MenuItem(Component* owner);
    ~MenuItem() override;

    std::string ClassName() const override { return "TMenuItem"; }
    std::string Kind() const override { return "menu_item"; }

    // ---- Sub-items (the owner of new items is this item's owner)
    MenuItem& Add(const MenuItemDef& def);
    // Adds an existing item at the end (it leaves its previous parent).
    void Add(MenuItem& item) { Insert(Count(), item); }
    void Insert(int index, MenuItem& item);
    // Takes the item out of this menu without freeing it.
    void Remove(MenuItem& item);
    // Frees every sub-item.
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    MenuItem& Item(int index) const { return *items_.at(static_cast<size_t>(index)); }
    const std::vector<MenuItem*>& Items() const { return items_; }
    // A sub-item by caption, "&" ignored; nullptr when absent.
    MenuItem* FindByCaption(std::string_view caption) const;
    MenuItem* ParentItem() const { return parent_; }
    Menu* GetMenu() const;
    // Copies every sub-item of `source` (recursively) to the end of this item: caption,
    // short-cut, state, action and click handler; copies are unnamed. A copy is shown and runs
    // only while the item it was copied from is visible and enabled (a pop-up copy of a main
    // menu item hidden on some page never runs there).
    void CopyItemsFrom(const MenuItem& source);
    // The item this one was copied from; nullptr for an original or when that item is gone.
    const MenuItem* CopiedFrom() const { return source_; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    bool IsLine() const { return caption_ == "-"; }
    ShortCut GetShortCut() const { return shortcut_; }
    void SetShortCut(ShortCut shortcut) { shortcut_ = shortcut; }
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string hint) { hint_ = std::move(hint); }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Checked() const { return checked_; }
    // Checking a radio item unchecks the other radio items of its group among its siblings.
    void SetChecked(bool checked);
    bool AutoCheck() const { return auto_check_; }
    void SetAutoCheck(bool value) { auto_check_ = value; }
    bool RadioItem() const { return radio_item_; }
    void SetRadioItem(bool value) { radio_item_ = value; }
    int GroupIndex() const { return group_index_; }
    void SetGroupIndex(int index) { group_index_ = index; }
    int ImageIndex() const { return image_index_; }
    void SetImageIndex(int index) { image_index_ = index; }
    Action* GetAction() const { return link_.Get(); }
    void SetAction(Action* action) { link_.Set(action); }

    // Enabled here and in every parent item (and in the item a copy was copied from).
    bool EnabledInChain() const;
    // Visible here and in every parent item (and in the item a copy was copied from).
    bool VisibleInChain() const;
    // A click: nothing when hidden or disabled; otherwise AutoCheck toggles, then the action
    // executes (when linked) or OnClick runs.
    void Click();
    Event<MenuItem&> OnClick;

    // The item with this short-cut among this item and its sub-items; nullptr if none.
    MenuItem* FindShortCut(ShortCut shortcut);

    bool DescribedByAnother() const override { return true; }
    Description Describe() const override;

protected:
    void Publish(PropertyTable& table) const override;
    void Notification(Component* removed) override;

private:
    void Apply(const MenuItemDef& def);
    void FollowAction(Action& action);

    MenuItem* parent_ = nullptr;
    const MenuItem* source_ = nullptr;
    std::vector<MenuItem*> items_;
    std::string caption_;
    ShortCut shortcut_ = 0;
    std::string hint_;
    bool visible_ = true;
    bool enabled_ = true;
    bool checked_ = false;
    bool auto_check_ = false;
    bool radio_item_ = false;
    int group_index_ = 0;
    int image_index_ = -1;
    ActionLink link_;
};

class Menu : public Component {
public:
    explicit Menu(Component* owner);
    ~Menu() override;

    // The unnamed root item whose sub-items are the menu's entries.
    MenuItem& Items() const { return *root_; }
    MenuItem& Add(const MenuItemDef& def) { return root_->Add(def); }
    // Clicks the enabled item with this short-cut; answers whether one took it.
    bool IsShortCut(ShortCut shortcut);

    Description Describe() const override;

private:
    MenuItem* root_;
};

class MainMenu : public Menu {
public:
    using Menu::Menu;
    std::string ClassName() const override { return "TMainMenu"; }
    std::string Kind() const override { return "main_menu"; }
};

class PopupMenu : public Menu {
public:
    using Menu::Menu;
    std::string ClassName() const override { return "TPopupMenu"; }
    std::string Kind() const override { return "popup_menu"; }

    // Opens the menu for a control (headless: records it and raises OnPopup; the items can
    // then be clicked).
    void Popup(Component* for_component = nullptr);
    Component* PopupComponent() const { return popup_component_; }
    Event<PopupMenu&> OnPopup;

private:
    Component* popup_component_ = nullptr;
};

}  // namespace qm::ui
