#pragma once
// Commands of a window. An action carries caption, short-cut, visible, enabled and checked
// state; buttons, menu items and bar items linked to it follow that state and execute it when
// clicked. An action list gathers a form's actions, answers their short-cuts, and has a hook
// that sees every execution first and may mark it handled (windows use it so that an action
// hidden for lack of a right never runs, neither by a click nor by its short-cut).

#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit/component.h"
#include "platform/toolkit/event.h"
#include "platform/toolkit/keys.h"

namespace qm::ui {

class Action;
class ActionList;

// Declaration of an action, as a window's table of commands lists it.
struct ActionDef {
    std::string name{};
    std::string caption{};
    std::string shortcut{};  // "F5", "Ctrl+N"; empty for none
    std::vector<std::string> secondary_shortcuts{};
    std::string hint{};
    std::string category{};
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    bool auto_check = false;
    int group_index = 0;
    int image_index = -1;
    int64_t tag = 0;
    Event<Action&> on_execute{};
    Event<Action&> on_update{};
};

// The link from a control, menu item or bar item to its action. The owner of the link gets
// `on_change` whenever the action's state changes (and once when linked), and loses the
// action silently when the action is destroyed.
class ActionLink {
public:
    explicit ActionLink(std::function<void(Action&)> on_change)
        : on_change_(std::move(on_change)) {}
    ~ActionLink();
    ActionLink(const ActionLink&) = delete;
    ActionLink& operator=(const ActionLink&) = delete;

    void Set(Action* action);
    Action* Get() const { return action_; }

private:
    friend class Action;
    std::function<void(Action&)> on_change_;
    Action* action_ = nullptr;
};

class Action : public Component {
public:
    explicit Action(Component* owner);
    ~Action() override;

    std::string ClassName() const override { return "TAction"; }
    std::string Kind() const override { return "action"; }

    ActionList* List() const { return list_; }
    void SetActionList(ActionList* list);
    // Applies every field of a declaration except the name.
    void Apply(const ActionDef& def);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    ShortCut GetShortCut() const { return shortcut_; }
    void SetShortCut(ShortCut shortcut);
    void SetShortCut(std::string_view text) { SetShortCut(TextToShortCut(text)); }
    const std::vector<ShortCut>& SecondaryShortCuts() const { return secondary_; }
    void SetSecondaryShortCuts(std::vector<ShortCut> shortcuts) {
        secondary_ = std::move(shortcuts);
    }
    bool HasShortCut(ShortCut shortcut) const;
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string hint);
    const std::string& Category() const { return category_; }
    void SetCategory(std::string category) { category_ = std::move(category); }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Checking an action of a group (GroupIndex > 0) unchecks the others of its list's group.
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool AutoCheck() const { return auto_check_; }
    void SetAutoCheck(bool value) { auto_check_ = value; }
    int GroupIndex() const { return group_index_; }
    void SetGroupIndex(int index) { group_index_ = index; }
    int ImageIndex() const { return image_index_; }
    void SetImageIndex(int index);

    // Runs the action as a click does: the update first; a disabled action does nothing and
    // answers false. Then the list's OnExecute hook, which may mark it handled; unless handled,
    // AutoCheck toggles the check and OnExecute runs. Answers whether anything handled it.
    bool Execute();
    // OnUpdate of the list, then of the action (they adjust enabled, visible, checked).
    void Update();

    Event<Action&> OnExecute;
    Event<Action&> OnUpdate;

    bool DescribedByAnother() const override { return list_ != nullptr; }
    Description Describe() const override;

protected:
    void Publish(PropertyTable& table) const override;

private:
    friend class ActionLink;
    friend class ActionList;
    void Changed();

    ActionList* list_ = nullptr;
    std::string caption_;
    ShortCut shortcut_ = 0;
    std::vector<ShortCut> secondary_;
    std::string hint_;
    std::string category_;
    bool visible_ = true;
    bool enabled_ = true;
    bool checked_ = false;
    bool auto_check_ = false;
    int group_index_ = 0;
    int image_index_ = -1;
    std::vector<ActionLink*> links_;
};

class ActionList : public Component {
public:
    explicit ActionList(Component* owner);
    ~ActionList() override;

    std::string ClassName() const override { return "TActionList"; }
    std::string Kind() const override { return "action_list"; }

    // Creates an action in this list, owned by the list's owner (so the window finds it by
    // name), with the declared settings.
    Action& Add(const ActionDef& def);
    const std::vector<Action*>& Actions() const { return actions_; }
    // An action of this list by name (any case); nullptr when absent.
    Action* FindAction(std::string_view name) const;

    // Executes the enabled action with this short-cut (main or secondary), the last declared
    // first as the platform does. Answers whether an action took the short-cut.
    bool IsShortCut(ShortCut shortcut);

    // Sees every execution first; setting handled stops it.
    Event<Action&, bool&> OnExecute;
    Event<Action&, bool&> OnUpdate;

    // A ready OnExecute hook: an invisible action counts as handled, so it never runs.
    static void SkipInvisible(Action& action, bool& handled) {
        if (!action.Visible()) handled = true;
    }

    Description Describe() const override;

private:
    friend class Action;
    void AddAction(Action* action);
    void RemoveAction(Action* action);

    std::vector<Action*> actions_;
};

}  // namespace qm::ui
