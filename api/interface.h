#pragma once
// The base of every interface shared by the module and the host: reference counting and
// interface queries by identity. Objects are created with a count of 0, handed out through
// ComPtr, and destroy themselves when the last reference is released.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "api/guid.h"
#include "api/status.h"

namespace qm {

// A window, icon or module handle as the host knows it (0 for none).
using Handle = uintptr_t;

class IInterface {
public:
    static constexpr Guid kIid = Guid::FromText("{4A23103C-81C9-4EF9-90A0-027111A3FA58}");

    // Puts an added reference to the interface `iid` into *out, or answers kNoInterface and
    // sets *out to null.
    virtual Status QueryInterface(const Guid& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~IInterface() = default;
};

// Owning reference to an interface.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    ComPtr(T* p) : p_(p) {  // adds a reference
        if (p_) p_->AddRef();
    }
    ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ComPtr(const ComPtr<U>& o) : ComPtr(static_cast<T*>(o.Get())) {}
    ~ComPtr() { Reset(); }

    ComPtr& operator=(ComPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    // Takes over a reference the caller already owns.
    static ComPtr Adopt(T* p) {
        ComPtr r;
        r.p_ = p;
        return r;
    }

    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void Reset() {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }
    // Gives up ownership without releasing.
    T* Detach() { return std::exchange(p_, nullptr); }

    // The same object seen as interface U; empty when it does not offer it.
    template <class U>
    ComPtr<U> As() const {
        void* out = nullptr;
        if (!p_ || Failed(p_->QueryInterface(U::kIid, &out)) || !out) return {};
        return ComPtr<U>::Adopt(static_cast<U*>(out));
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.p_ == b.p_; }
    friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

namespace interface_detail {
template <class I, class = void>
struct HasBase : std::false_type {};
template <class I>
struct HasBase<I, std::void_t<typename I::Base>> : std::true_type {};

// True when `iid` names I or one of the interfaces I derives from (declared by I::Base).
template <class I>
constexpr bool Names(const Guid& iid) {
    if (iid == I::kIid) return true;
    if constexpr (HasBase<I>::value) return Names<typename I::Base>(iid);
    return false;
}
}  // namespace interface_detail

// Implements the reference counting and the interface query of a class that offers the listed
// interfaces (each declares its parent interface as `Base`). A derived class may answer further
// identities by overriding QueryExtra.
template <class First, class... Rest>
class RefObject : public First, public Rest... {
public:
    Status QueryInterface(const Guid& iid, void** out) override {
        if (!out) return kInvalidPointer;
        *out = FindInterface<First, Rest...>(iid);
        if (!*out) *out = QueryExtra(iid);
        if (!*out) return kNoInterface;
        AddRef();
        return kOk;
    }
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override {
        uint32_t left = --refs_;
        if (left == 0) {
            // Counted once more while the last-release work runs, so that references taken
            // and dropped inside it cannot free the object a second time.
            refs_ = 1;
            OnFinalRelease();
            delete this;
        }
        return left;
    }

protected:
    RefObject() = default;
    RefObject(const RefObject&) = delete;
    RefObject& operator=(const RefObject&) = delete;
    ~RefObject() override = default;

    // Further interfaces: a pointer of the interface type (no reference added) or null.
    virtual void* QueryExtra(const Guid&) { return nullptr; }
    // Runs when the last reference goes, before destruction, while virtual calls still reach
    // the most derived class. Must not throw.
    virtual void OnFinalRelease() noexcept {}

private:
    template <class I, class... More>
    void* FindInterface(const Guid& iid) {
        if (iid == IInterface::kIid) return static_cast<IInterface*>(static_cast<First*>(this));
        if (interface_detail::Names<I>(iid)) return static_cast<I*>(this);
        if constexpr (sizeof...(More) > 0) return FindInterface<More...>(iid);
        return nullptr;
    }

    std::atomic<uint32_t> refs_{0};
};

// Creates a reference-counted object and hands out its first reference.
template <class T, class... Args>
ComPtr<T> MakeRef(Args&&... args) {
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace qm
