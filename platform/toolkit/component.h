#pragma once
// The base of everything a window is made of. A component has a name unique among the
// components of its owner, belongs to that owner (which frees it), carries a tag, published
// properties readable and writable by name, and can describe itself as data.
//
// Ownership follows the form library: deleting a component deletes what it owns; a component
// deleted on its own first unlinks itself from its owner and tells the components that asked
// to be notified (FreeNotification), so that no pointer to it stays behind.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"
#include "platform/toolkit/description.h"

namespace qm::ui {

class Persistent;

// The published properties of one object, built on request. Names compare in any case.
class PropertyTable {
public:
    using Getter = std::function<Variant()>;
    using Setter = std::function<void(const Variant&)>;
    using ObjectGetter = std::function<Persistent*()>;

    void Add(std::string name, Getter get, Setter set = {});
    void AddObject(std::string name, ObjectGetter get);

    struct Entry {
        std::string name;
        Getter get;
        Setter set;
        ObjectGetter object;
    };
    const Entry* Find(std::string_view name) const;
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// The Caption and Visible properties (and Enabled) that every visible piece publishes alike.
template <typename T>
void PublishCaptionVisible(PropertyTable& table, T* self) {
    table.Add(
        "Caption", [self] { return Variant(self->Caption()); },
        [self](const Variant& v) { self->SetCaption(v.AsText()); });
    table.Add(
        "Visible", [self] { return Variant(self->Visible()); },
        [self](const Variant& v) { self->SetVisible(v.AsBoolean()); });
}
template <typename T>
void PublishCaptionVisibleEnabled(PropertyTable& table, T* self) {
    PublishCaptionVisible(table, self);
    table.Add(
        "Enabled", [self] { return Variant(self->Enabled()); },
        [self](const Variant& v) { self->SetEnabled(v.AsBoolean()); });
}

// An object with published properties (components, and the property objects of editors).
class Persistent {
public:
    virtual ~Persistent() = default;

    bool HasProperty(std::string_view name) const;
    // Raises Error "Property X does not exist" when the object has no such value property.
    Variant GetProperty(std::string_view name) const;
    // Raises Error when the property does not exist or is read-only; conversions may raise.
    void SetProperty(std::string_view name, const Variant& value);
    // The object held by an object property ("Properties" of an editor); nullptr when absent.
    Persistent* GetObjectProperty(std::string_view name) const;
    std::vector<std::string> PropertyNames() const;

protected:
    // Subclasses add their published properties after calling the base.
    virtual void Publish(PropertyTable& table) const {}
};

class Component : public Persistent {
public:
    explicit Component(Component* owner);
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Creates a component of type T owned by this one, named `name` (may be empty). T's
    // constructor takes the owner first, then `args`. Raises Error on a duplicate name.
    template <class T, class... A>
    T& Create(std::string name, A&&... args) {
        auto* c = new T(this, std::forward<A>(args)...);
        try {
            c->SetName(std::move(name));
        } catch (...) {
            delete c;
            throw;
        }
        return *c;
    }

    const std::string& Name() const { return name_; }
    // Names are unique (any case) among the owner's components; raises Error
    // "A component named X already exists" otherwise. An empty name is always allowed.
    void SetName(std::string name);

    // The runtime class name the module's rules look at ("TcxGridSite", "TdxBarManager").
    virtual std::string ClassName() const { return "TComponent"; }
    // Short kind word used in descriptions.
    virtual std::string Kind() const { return "component"; }

    Component* Owner() const { return owner_; }
    const std::vector<Component*>& Components() const { return components_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    int ComponentIndex() const;  // position in the owner's list, -1 without owner
    // An owned component by name (any case); nullptr when absent.
    Component* FindComponent(std::string_view name) const;
    template <class T>
    T* Find(std::string_view name) const {
        return dynamic_cast<T*>(FindComponent(name));
    }
    // Like Find, but raises Error "Component X not found" when absent or of another kind.
    template <class T>
    T& Get(std::string_view name) const {
        T* c = Find<T>(name);
        if (!c) ThrowNotFound(name);
        return *c;
    }
    // Every owned component of type T, in creation order; descends into owned components'
    // own components when `deep`.
    template <class T>
    std::vector<T*> ComponentsOf(bool deep = false) const {
        std::vector<T*> out;
        CollectComponents(deep, [&](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        });
        return out;
    }

    int64_t Tag() const { return tag_; }
    void SetTag(int64_t tag) { tag_ = tag; }

    // Asks to have `watcher->Notification(this)` called when this component is destroyed.
    void FreeNotification(Component* watcher);
    void RemoveFreeNotification(Component* watcher);

    bool Destroying() const { return destroying_; }

    // Describes the component as data; subclasses fill in their parts.
    virtual Description Describe() const;
    // Whether another component's description already includes this one (an action in its
    // list, a menu item in its menu), so that its owner leaves it out.
    virtual bool DescribedByAnother() const { return false; }

protected:
    // Called on a watcher when a component it watches is being destroyed.
    virtual void Notification(Component* removed) {}
    void Publish(PropertyTable& table) const override;
    // Fills the common facts (kind, name, class name) of a description.
    Description BaseDescription() const;

private:
    void CollectComponents(bool deep, const std::function<void(Component*)>& fn) const;
    [[noreturn]] static void ThrowNotFound(std::string_view name);
    void Insert(Component* child);
    void Remove(Component* child);

    Component* owner_;
    std::string name_;
    int64_t tag_ = 0;
    bool destroying_ = false;
    std::vector<Component*> components_;
    // The owned components that have a name, by name: windows own hundreds of them and find
    // them by name.
    std::unordered_map<std::string, Component*, SameTextHash, SameTextEqual> named_;
    std::vector<Component*> watchers_;  // told when this one goes
    std::vector<Component*> watching_;  // this one is told when they go
};

}  // namespace qm::ui
