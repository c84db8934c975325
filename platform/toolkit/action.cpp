/*
 * Binds actions, their links and their lists with plain pointers kept in both directions: a link
 * is listed in its action's links_, an action in its list's actions_, and each destructor clears
 * the other side. Setters change a field only when the value differs and then call Changed to tell
 * every link. Execution runs Update, the list's hook, the auto-check and then the action's
 * OnExecute.
 */
#include "platform/toolkit/action.h"

#include <algorithm>

#include "platform/text/strings.h"

namespace qm::ui {

// ---- ActionLink

ActionLink::~ActionLink() { Set(nullptr); }

// Linking again to the same action does nothing; otherwise the link leaves the old action's list,
// joins the new one and hears on_change once right away.
void ActionLink::Set(Action* action) {
    if (action == action_) return;
    if (action_) {
        auto& links = action_->links_;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
    action_ = action;
    if (action_) {
        action_->links_.push_back(this);
        if (on_change_) on_change_(*action_);
    }
}

// ---- Action

Action::Action(Component* owner) : Component(owner) {}

// Links hold only a pointer, so each is cleared to stop its later Set or destructor from touching
// this action.
Action::~Action() {
    for (ActionLink* link : links_) link->action_ = nullptr;
    links_.clear();
    if (list_) list_->RemoveAction(this);
}

void Action::SetActionList(ActionList* list) {
    if (list == list_) return;
    if (list_) list_->RemoveAction(this);
    list_ = list;
    if (list_) list_->AddAction(this);
}

// Writes the fields directly, so the group unchecking of SetChecked does not happen here and links
// hear a single Changed at the end.
void Action::Apply(const ActionDef& def) {
    caption_ = def.caption;
    shortcut_ = TextToShortCut(def.shortcut);
    secondary_.clear();
    for (const std::string& s : def.secondary_shortcuts) secondary_.push_back(TextToShortCut(s));
    hint_ = def.hint;
    category_ = def.category;
    visible_ = def.visible;
    enabled_ = def.enabled;
    checked_ = def.checked;
    auto_check_ = def.auto_check;
    group_index_ = def.group_index;
    image_index_ = def.image_index;
    SetTag(def.tag);
    OnExecute = def.on_execute;
    OnUpdate = def.on_update;
    Changed();
}

void Action::Changed() {
    // A client may unlink itself while being told; walk a copy.
    std::vector<ActionLink*> links = links_;
    for (ActionLink* link : links) {
        if (std::find(links_.begin(), links_.end(), link) != links_.end() && link->on_change_) {
            link->on_change_(*this);
        }
    }
}

void Action::SetCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    Changed();
}

void Action::SetShortCut(ShortCut shortcut) {
    if (shortcut == shortcut_) return;
    shortcut_ = shortcut;
    Changed();
}

bool Action::HasShortCut(ShortCut shortcut) const {
    // Zero stands for no short-cut and never matches, even for an action that has none.
    if (shortcut == 0) return false;
    return shortcut_ == shortcut ||
           std::find(secondary_.begin(), secondary_.end(), shortcut) != secondary_.end();
}

void Action::SetHint(std::string hint) {
    if (hint == hint_) return;
    hint_ = std::move(hint);
    Changed();
}

void Action::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Changed();
}

void Action::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Changed();
}

void Action::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    // Only checking spreads: each other action of the list with the same positive group index is
    // unchecked and notifies its own links before this one does.
    if (checked_ && group_index_ > 0 && list_) {
        for (Action* other : list_->Actions()) {
            if (other != this && other->group_index_ == group_index_) other->SetChecked(false);
        }
    }
    Changed();
}

void Action::SetImageIndex(int index) {
    if (index == image_index_) return;
    image_index_ = index;
    Changed();
}

void Action::Update() {
    bool handled = false;
    // A list hook that sets handled keeps the action's own OnUpdate from running.
    if (list_) list_->OnUpdate(*this, handled);
    if (!handled) OnUpdate(*this);
}

bool Action::Execute() {
    Update();
    if (!enabled_) return false;
    bool handled = false;
    if (list_) list_->OnExecute(*this, handled);
    if (handled) return true;
    // Example: a checked auto-check action of group 2 stays checked, like a radio item, while with
    // group 0 it toggles off. The toggle happens even when no OnExecute is set, yet the answer is
    // then false.
    if (auto_check_ && (!checked_ || group_index_ == 0)) SetChecked(!checked_);
    if (!OnExecute) return false;
    OnExecute(*this);
    return true;
}

void Action::Publish(PropertyTable& table) const {
    Component::Publish(table);
    // The property accessors call setters, so they capture a non-const pointer; the short-cut goes
    // out and comes back in as text.
    auto* self = const_cast<Action*>(this);
    PublishCaptionVisibleEnabled(table, self);
    table.Add(
        "Checked", [self] { return Variant(self->Checked()); },
        [self](const Variant& v) { self->SetChecked(v.AsBoolean()); });
    table.Add(
        "ShortCut", [self] { return Variant(ShortCutToText(self->GetShortCut())); },
        [self](const Variant& v) { self->SetShortCut(v.AsText()); });
}

Description Action::Describe() const {
    Description d = BaseDescription();
    d.caption = caption_;
    d.visible = visible_;
    d.enabled = enabled_;
    // Short-cut, check and hint are added only when set, so a plain action's description holds
    // caption, visible and enabled alone.
    if (shortcut_) d.Set("shortcut", ShortCutToText(shortcut_));
    if (checked_) d.Set("checked", "1");
    if (!hint_.empty()) d.Set("hint", hint_);
    return d;
}

// ---- ActionList

ActionList::ActionList(Component* owner) : Component(owner) {}

ActionList::~ActionList() {
    for (Action* a : actions_) a->list_ = nullptr;
    actions_.clear();
}

Action& ActionList::Add(const ActionDef& def) {
    // Without an owner the list owns the action itself. Apply runs before the action joins the
    // list, so a checked declaration unchecks nothing in its group.
    Component* owner = Owner() ? Owner() : this;
    Action& action = owner->Create<Action>(def.name);
    action.Apply(def);
    action.SetActionList(this);
    return action;
}

Action* ActionList::FindAction(std::string_view name) const {
    for (Action* a : actions_) {
        if (SameText(a->Name(), name)) return a;
    }
    return nullptr;
}

void ActionList::AddAction(Action* action) { actions_.push_back(action); }

void ActionList::RemoveAction(Action* action) {
    actions_.erase(std::remove(actions_.begin(), actions_.end(), action), actions_.end());
}

bool ActionList::IsShortCut(ShortCut shortcut) {
    if (shortcut == 0) return false;
    // Walks from the last action; the first match decides alone, so a disabled match answers false
    // without trying earlier actions with the same short-cut.
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        Action* a = *it;
        if (a->HasShortCut(shortcut)) {
            a->Update();
            if (!a->Enabled()) return false;
            a->Execute();
            return true;
        }
    }
    return false;
}

Description ActionList::Describe() const {
    Description d = BaseDescription();
    for (Action* a : actions_) d.children.push_back(a->Describe());
    return d;
}

}  // namespace qm::ui
