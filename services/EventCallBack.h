#pragma once
// One listener of the event bus: a callable of a fixed signature plus the identity that Off
// uses to find it again.
//
//   EventCallBack<bool, bool, Vector3> cb(hud, &GamePanel::OnUpdateExp);  // a method
//   EventCallBack<int> f(&OnScore);                                        // a free function
//   EventCallBack<> l([] { ... });                                         // a lambda
//
// Two callbacks are the same listener when they name the same target object and method, the
// same free function, or are copies of one lambda callback. A method of a component is held
// through a Ref: once the component is destroyed the listener is skipped, never called on
// freed memory. Any other target object must outlive its subscription.
// A default-constructed callback is null: adding it adds nothing.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

namespace detail {
// Readable name of an argument type: "bool", "float", "string", "Vector3"...
std::string ReadableTypeName(const std::type_info& type);
}  // namespace detail

template <class... Args>
class EventCallBack {
    static_assert(sizeof...(Args) <= 5, "event callbacks take at most five arguments");
    static_assert((std::is_same_v<Args, std::decay_t<Args>> && ...),
                  "event arguments are passed by value: use plain types");

  public:
    using Function = std::function<void(Args...)>;

    EventCallBack() = default;

    // A free function or any other callable (lambda, function object).
    template <class F>
    requires(std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, EventCallBack>)
        EventCallBack(F fn) {  // NOLINT: a callable converts to its callback
        if constexpr (std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>>) {
            if (!fn) return;
            std::memcpy(method_.data(), &fn, sizeof fn);
            call_ = std::make_shared<const Function>(fn);
            byMethod_ = true;
        } else {
            call_ = std::make_shared<const Function>(std::move(fn));
        }
    }

    // A method on a target object.
    template <class T>
    EventCallBack(T& target, void (T::*method)(Args...)) : target_(&target), byMethod_(true) {
        static_assert(sizeof method <= sizeof(Identity), "method pointer too large");
        std::memcpy(method_.data(), &method, sizeof method);
        if constexpr (std::is_base_of_v<Component, T>) {
            call_ = std::make_shared<const Function>([ref = Ref<T>(target), method](Args... args) {
                if (T* t = ref.get()) (t->*method)(args...);
            });
        } else {
            T* t = &target;
            call_ = std::make_shared<const Function>(
                [t, method](Args... args) { (t->*method)(args...); });
        }
    }

    explicit operator bool() const { return call_ != nullptr; }

    bool operator==(const EventCallBack& o) const {
        if (!call_ || !o.call_) return !call_ && !o.call_;
        if (byMethod_ != o.byMethod_) return false;
        if (byMethod_) return target_ == o.target_ && method_ == o.method_;
        return call_ == o.call_;
    }

    void operator()(Args... args) const {
        if (call_) (*call_)(args...);
    }

    // "EventCallBack<bool, bool, Vector3>"; "EventCallBack" for no argument.
    static std::string TypeName() {
        if constexpr (sizeof...(Args) == 0) {
            return "EventCallBack";
        } else {
            std::string name = "EventCallBack<";
            bool first = true;
            ((name += (first ? "" : ", ") + detail::ReadableTypeName(typeid(Args)), first = false),
             ...);
            return name + ">";
        }
    }

  private:
    using Identity = std::array<unsigned char, 2 * sizeof(void*)>;
    std::shared_ptr<const Function> call_;
    const void* target_ = nullptr;
    Identity method_{};
    bool byMethod_ = false;
};

}  // namespace devour
