/*
 * Keeps the published-property lookup of objects and the ownership, naming and destruction notices
 * of components. Each property call on a Persistent builds a fresh PropertyTable through the
 * virtual Publish chain and searches it by name. A Component links itself into its owner's list on
 * construction and keeps the owner's name map in step through SetName and Remove. On destruction
 * it notifies its watchers, drops its own subscriptions, deletes what it owns newest first and
 * then leaves its owner. Watch links are kept on both sides: watchers_ on the watched component,
 * watching_ on the watcher.
 */
#include "platform/toolkit/component.h"

#include <algorithm>

#include "platform/text/strings.h"

namespace qm::ui {

// ---- PropertyTable

void PropertyTable::Add(std::string name, Getter get, Setter set) {
    entries_.push_back(Entry{std::move(name), std::move(get), std::move(set), {}});
}

void PropertyTable::AddObject(std::string name, ObjectGetter get) {
    entries_.push_back(Entry{std::move(name), {}, {}, std::move(get)});
}

const PropertyTable::Entry* PropertyTable::Find(std::string_view name) const {
    // Later entries override earlier ones of the same name (a subclass republishing).
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (SameText(it->name, name)) return &*it;
    }
    return nullptr;
}

// ---- Persistent

bool Persistent::HasProperty(std::string_view name) const {
    PropertyTable t;
    Publish(t);
    return t.Find(name) != nullptr;
}

Variant Persistent::GetProperty(std::string_view name) const {
    PropertyTable t;
    Publish(t);
    const PropertyTable::Entry* e = t.Find(name);
    // An entry added by AddObject has no getter, so reading it as a value reports that it does not
    // exist.
    if (!e || !e->get) throw Error("Property " + std::string(name) + " does not exist");
    return e->get();
}

void Persistent::SetProperty(std::string_view name, const Variant& value) {
    PropertyTable t;
    Publish(t);
    const PropertyTable::Entry* e = t.Find(name);
    if (!e || !e->get) throw Error("Property " + std::string(name) + " does not exist");
    // Existence is checked before writability: Control publishes Left with a getter only, so
    // setting Left raises "is read-only".
    if (!e->set) throw Error("Property " + std::string(name) + " is read-only");
    e->set(value);
}

Persistent* Persistent::GetObjectProperty(std::string_view name) const {
    PropertyTable t;
    Publish(t);
    const PropertyTable::Entry* e = t.Find(name);
    return e && e->object ? e->object() : nullptr;
}

std::vector<std::string> Persistent::PropertyNames() const {
    PropertyTable t;
    Publish(t);
    std::vector<std::string> names;
    for (const auto& e : t.Entries()) {
        // A name republished by a subclass appears once, in any case, at the position of its first
        // (base) entry.
        bool seen = std::any_of(names.begin(), names.end(),
                                [&](const std::string& n) { return SameText(n, e.name); });
        if (!seen) names.push_back(e.name);
    }
    return names;
}

// ---- Component

Component::Component(Component* owner) : owner_(owner) {
    // This runs before the derived parts are built and name_ is still empty here, so the child
    // enters only components_; Create gives it its name afterwards through SetName.
    if (owner_) owner_->Insert(this);
}

Component::~Component() {
    destroying_ = true;
    // Watchers learn first, while this object is still whole.
    std::vector<Component*> watchers = std::move(watchers_);
    // watchers_ was moved out just above, so it is empty while watchers run, and a
    // RemoveFreeNotification call from a Notification finds nothing to remove.
    for (Component* w : watchers) {
        auto& list = w->watching_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        w->Notification(this);
    }
    // Dropping its own subscriptions keeps the watched components from calling Notification on
    // this object later.
    for (Component* w : watching_) {
        auto& list = w->watchers_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    watching_.clear();
    // Owned components go last-created first, as the form library frees them.
    while (!components_.empty()) {
        Component* c = components_.back();
        delete c;  // its destructor removes it from components_
    }
    if (owner_) owner_->Remove(this);
}

void Component::Insert(Component* child) {
    components_.push_back(child);
    if (!child->name_.empty()) named_.emplace(child->name_, child);
}

void Component::Remove(Component* child) {
    // Owned components mostly go last-created first.
    auto it = std::find(components_.rbegin(), components_.rend(), child);
    if (it != components_.rend()) components_.erase(std::next(it).base());
    // The map entry goes only if it points at this child, so a sibling holding the same name keeps
    // its entry.
    if (auto named = named_.find(child->name_); named != named_.end() && named->second == child)
        named_.erase(named);
    child->owner_ = nullptr;
}

void Component::SetName(std::string name) {
    if (name == name_) return;
    // Every check comes before any change, so a duplicate leaves the map and name_ untouched.
    // Renaming Edit1 to EDIT1 finds this same component and is allowed. Without an owner, no
    // uniqueness check happens.
    if (owner_) {
        auto& named = owner_->named_;
        if (!name.empty()) {
            auto same = named.find(name);
            if (same != named.end() && same->second != this)
                throw Error("A component named " + name + " already exists");
        }
        if (auto mine = named.find(name_); mine != named.end() && mine->second == this)
            named.erase(mine);
        if (!name.empty()) named.emplace(name, this);
    }
    name_ = std::move(name);
}

int Component::ComponentIndex() const {
    if (!owner_) return -1;
    const auto& list = owner_->components_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

Component* Component::FindComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    auto found = named_.find(name);
    return found == named_.end() ? nullptr : found->second;
}

void Component::CollectComponents(bool deep, const std::function<void(Component*)>& fn) const {
    for (Component* c : components_) {
        fn(c);
        if (deep) c->CollectComponents(true, fn);
    }
}

void Component::ThrowNotFound(std::string_view name) {
    throw Error("Component " + std::string(name) + " not found");
}

void Component::FreeNotification(Component* watcher) {
    // Null and self are ignored, and the find keeps one watcher from being added twice.
    if (!watcher || watcher == this) return;
    if (std::find(watchers_.begin(), watchers_.end(), watcher) == watchers_.end()) {
        watchers_.push_back(watcher);
        watcher->watching_.push_back(this);
    }
}

void Component::RemoveFreeNotification(Component* watcher) {
    auto it = std::find(watchers_.begin(), watchers_.end(), watcher);
    if (it == watchers_.end()) return;
    watchers_.erase(it);
    auto& list = watcher->watching_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Component::Publish(PropertyTable& table) const {
    // Publish is const but the setters change the object; the lambdas capture a raw pointer, so
    // the table must not outlive the component.
    auto* self = const_cast<Component*>(this);
    table.Add(
        "Name", [self] { return Variant(self->Name()); },
        [self](const Variant& v) { self->SetName(v.AsText()); });
    table.Add(
        "Tag", [self] { return Variant(self->Tag()); },
        [self](const Variant& v) { self->SetTag(v.AsInt64()); });
}

Description Component::BaseDescription() const {
    Description d;
    d.kind = Kind();
    d.name = name_;
    d.class_name = ClassName();
    return d;
}

Description Component::Describe() const { return BaseDescription(); }

}  // namespace qm::ui
