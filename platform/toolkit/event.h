#pragma once
// Event handlers of components. A handler may take the event's arguments or none at all, so a
// window can write `.on_execute = [this] { Save(); }` as readily as a handler that looks at its
// sender. An empty event does nothing when raised.

#include <functional>
#include <type_traits>
#include <utility>

namespace qm::ui {

template <class... Args>
class Event {
public:
    Event() = default;
    Event(std::nullptr_t) {}

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Event> &&
             !std::is_same_v<std::decay_t<F>, std::nullptr_t>)
        Event(F&& handler) {  // NOLINT: implicit so that lambdas assign directly
        if constexpr (std::is_invocable_v<F&, Args...>) {
            fn_ = std::forward<F>(handler);
        } else {
            static_assert(std::is_invocable_v<F&>, "handler takes the event's arguments or none");
            fn_ = [h = std::forward<F>(handler)](Args...) mutable { h(); };
        }
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }

    // Raises the event; a handler that throws lets the exception pass to the caller.
    void operator()(Args... args) const {
        if (fn_) fn_(std::forward<Args>(args)...);
    }

private:
    std::function<void(Args...)> fn_;
};

}  // namespace qm::ui
