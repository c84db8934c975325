#pragma once
// Tool bars and their items, kept by a bar manager: buttons (plain, check and drop-down),
// sub-menus, edit boxes and combo boxes. Items may be linked to actions. Check buttons of the
// same group are linked: pressing one raises the others. The manager answers the short-cuts
// of items that carry their own (an item linked to an action leaves its short-cut to the
// action list); such short-cuts work even when the item is never shown.

#include <deque>
#include <string>
#include <vector>

#include "platform/toolkit/action.h"
#include "platform/toolkit/component.h"
#include "platform/toolkit/event.h"
#include "platform/toolkit/font.h"
#include "platform/toolkit/keys.h"

namespace qm::ui {

class BarManager;
class BarItem;

enum class BarButtonStyle : uint8_t { Default, Check, DropDown };

struct BarItemDef {
    std::string name{};
    std::string caption{};
    Action* action = nullptr;
    std::string shortcut{};
    std::string hint{};
    bool visible = true;
    // Shown nowhere, and run only by its short-cut (or by code): a command a window offers
    // through a key alone. A merely hidden item runs neither way.
    bool shortcut_only = false;
    bool enabled = true;
    int image_index = -1;
    int64_t tag = 0;
    // Buttons
    BarButtonStyle style = BarButtonStyle::Default;
    int group_index = 0;
    bool down = false;
    bool allow_all_up = false;
    // Sub-menus and drop-down buttons: the items they open.
    std::vector<BarItem*> items{};
    // Edit and combo boxes
    std::string text{};
    std::vector<std::string> list{};  // combo items
    Event<BarItem&> on_click{};
};

class BarItem : public Component {
public:
    explicit BarItem(Component* owner);
    ~BarItem() override;

    std::string ClassName() const override { return "TdxBarButton"; }
    std::string Kind() const override { return "bar_item"; }

    BarManager* Manager() const { return manager_; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string hint) { hint_ = std::move(hint); }
    ShortCut GetShortCut() const { return shortcut_; }
    void SetShortCut(ShortCut shortcut) { shortcut_ = shortcut; }
    bool Visible() const { return visible_ && !shortcut_only_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool ShortCutOnly() const { return shortcut_only_; }
    // Whether a click or the short-cut runs it now: shown (or short-cut only) and enabled.
    bool Runnable() const { return (shortcut_only_ || visible_) && enabled_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    int ImageIndex() const { return image_index_; }
    void SetImageIndex(int index) { image_index_ = index; }
    Action* GetAction() const { return link_.Get(); }
    void SetAction(Action* action) { link_.Set(action); }

    // A click: nothing when disabled; the action executes when linked, else OnClick runs.
    virtual void Click();
    Event<BarItem&> OnClick;

    bool DescribedByAnother() const override { return manager_ != nullptr; }
    Description Describe() const override;

protected:
    friend class BarManager;
    virtual void Apply(const BarItemDef& def);
    virtual void FollowAction(Action& action);
    void Publish(PropertyTable& table) const override;

private:
    BarManager* manager_ = nullptr;
    std::string caption_;
    std::string hint_;
    ShortCut shortcut_ = 0;
    bool visible_ = true;
    bool shortcut_only_ = false;
    bool enabled_ = true;
    int image_index_ = -1;
    ActionLink link_;
};

class BarButton : public BarItem {
public:
    using BarItem::BarItem;
    std::string Kind() const override { return "bar_button"; }

    BarButtonStyle ButtonStyle() const { return style_; }
    void SetButtonStyle(BarButtonStyle style) { style_ = style; }
    int GroupIndex() const { return group_index_; }
    void SetGroupIndex(int index) { group_index_ = index; }
    bool AllowAllUp() const { return allow_all_up_; }
    void SetAllowAllUp(bool value) { allow_all_up_ = value; }
    // Pressed state of a check button; pressing one of a group (GroupIndex > 0) raises the
    // other buttons of that group in the same manager.
    bool Down() const { return down_; }
    void SetDown(bool down);
    // The items a drop-down button opens.
    const std::vector<BarItem*>& DropDownItems() const { return drop_down_; }
    void SetDropDownItems(std::vector<BarItem*> items) { drop_down_ = std::move(items); }

    // A check button toggles (a pressed button of a group without AllowAllUp stays pressed),
    // then the click runs as for any item.
    void Click() override;

    Description Describe() const override;

protected:
    void Apply(const BarItemDef& def) override;
    void FollowAction(Action& action) override;

private:
    BarButtonStyle style_ = BarButtonStyle::Default;
    int group_index_ = 0;
    bool allow_all_up_ = false;
    bool down_ = false;
    std::vector<BarItem*> drop_down_;
};

class BarSubItem : public BarItem {
public:
    using BarItem::BarItem;
    std::string ClassName() const override { return "TdxBarSubItem"; }
    std::string Kind() const override { return "bar_sub_item"; }

    const std::vector<BarItem*>& Items() const { return items_; }
    void SetItems(std::vector<BarItem*> items) { items_ = std::move(items); }
    void AddItem(BarItem* item) { items_.push_back(item); }

    Description Describe() const override;

protected:
    void Apply(const BarItemDef& def) override;

private:
    std::vector<BarItem*> items_;
};

// An edit box on a tool bar (optionally with a button). It is not a focusable control of the
// form: the user types into it, presses keys in it and leaves it.
class BarEdit : public BarItem {
public:
    using BarItem::BarItem;
    std::string ClassName() const override { return "TdxBarEdit"; }
    std::string Kind() const override { return "bar_edit"; }

    const std::string& Text() const { return text_; }
    // Changes the text and raises OnChange when it differs.
    void SetText(std::string text);

    Event<BarEdit&> OnChange;
    Event<BarEdit&, Key&, ShiftState> OnKeyDown;
    Event<BarEdit&> OnEnter;
    Event<BarEdit&> OnExit;
    Event<BarEdit&> OnButtonClick;

    Description Describe() const override;

protected:
    void Apply(const BarItemDef& def) override;

private:
    std::string text_;
};

class BarCombo : public BarEdit {
public:
    using BarEdit::BarEdit;
    std::string ClassName() const override { return "TdxBarCombo"; }
    std::string Kind() const override { return "bar_combo"; }

    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(std::vector<std::string> items) { items_ = std::move(items); }
    // Index of the item equal to the text; -1 when none.
    int ItemIndex() const;
    // Selects an item (its text becomes the text); -1 clears. Out of range raises Error.
    void SetItemIndex(int index);

    Description Describe() const override;

protected:
    void Apply(const BarItemDef& def) override;

private:
    std::vector<std::string> items_;
};

// A tool bar: a row of item links.
struct ToolBar {
    std::string name;
    std::string caption;
    bool visible = true;
    std::vector<BarItem*> items;
};

class BarManager : public Component {
public:
    explicit BarManager(Component* owner);
    ~BarManager() override;

    std::string ClassName() const override { return "TdxBarManager"; }
    std::string Kind() const override { return "bar_manager"; }

    // Creates an item of type T (BarButton, BarSubItem, BarEdit, BarCombo) owned by the
    // manager's owner and kept by this manager.
    template <class T>
    T& Add(const BarItemDef& def) {
        Component* owner = Owner() ? Owner() : this;
        T& item = owner->Create<T>(def.name);
        Register(item);
        static_cast<BarItem&>(item).Apply(def);
        return item;
    }
    const std::vector<BarItem*>& Items() const { return items_; }

    ToolBar& AddBar(std::string name, std::string caption, std::vector<BarItem*> items = {});
    std::deque<ToolBar>& Bars() { return bars_; }
    ToolBar* FindBar(std::string_view name);

    const Font& GetFont() const { return font_; }
    void SetFont(const Font& font) { font_ = font; }

    // Clicks the enabled item that carries this short-cut itself; answers whether one did.
    bool IsShortCut(ShortCut shortcut);

    Description Describe() const override;

private:
    friend class BarItem;
    friend class BarButton;
    void Register(BarItem& item);
    void Unregister(BarItem* item);

    std::vector<BarItem*> items_;
    std::deque<ToolBar> bars_;  // references to bars stay valid
    Font font_;
};

}  // namespace qm::ui
