#pragma once
// A callable kept inside the object itself, never on the heap, so frame-time code can store
// and pass callbacks without allocating (std::function spills anything above two pointers).
// A callable larger than the room does not compile: give the room where the type is named,
// not a silent heap block.
//
//   Callback done = [self, modelRef] { ... };   // up to kCallbackRoom bytes of captures
//   if (done) done();
//
// Copyable and movable like std::function; calling an empty one does nothing (and returns a
// value-initialised result).
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace devour {

template <class Signature, std::size_t Room>
class InlineFunction;

template <class R, class... Args, std::size_t Room>
class InlineFunction<R(Args...), Room> {
  public:
    static constexpr std::size_t room = Room;

    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}  // NOLINT: empty, like a null std::function

    template <class F, class D = std::decay_t<F>>
    requires(!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>)
        InlineFunction(F&& f) {  // NOLINT: a lambda converts to its callback
        static_assert(sizeof(D) <= Room,
                      "the callable does not fit this callback's inline room: capture less "
                      "(a handle, an index) or give the type more room");
        static_assert(alignof(D) <= alignof(std::max_align_t), "over-aligned callable");
        static_assert(std::is_copy_constructible_v<D>, "callbacks are copied like std::function");
        // A null function pointer or an empty std::function stays an empty callback.
        if constexpr (std::is_constructible_v<bool, const D&>)
            if (!static_cast<bool>(f)) return;
        ::new (static_cast<void*>(room_)) D(std::forward<F>(f));
        ops_ = &kOps<D>;
    }

    InlineFunction(const InlineFunction& other) : ops_(other.ops_) {
        if (ops_) ops_->copy(room_, other.room_);
    }
    InlineFunction(InlineFunction&& other) noexcept : ops_(other.ops_) {
        if (ops_) {
            ops_->move(room_, other.room_);
            other.Reset();
        }
    }
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) {
            Reset();
            if (other.ops_) other.ops_->copy(room_, other.room_);
            ops_ = other.ops_;
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other.ops_) {
                other.ops_->move(room_, other.room_);
                ops_ = other.ops_;
                other.Reset();
            }
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }

    R operator()(Args... args) const {
        if (!ops_) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return ops_->call(const_cast<unsigned char*>(room_), std::forward<Args>(args)...);
    }

    void Reset() {
        if (ops_) ops_->destroy(room_);
        ops_ = nullptr;
    }

  private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from);
        void (*destroy)(void*);
    };
    template <class D>
    static constexpr Ops kOps{
        [](void* self, Args&&... args) -> R {
            return (*static_cast<D*>(self))(std::forward<Args>(args)...);
        },
        [](void* to, const void* from) { ::new (to) D(*static_cast<const D*>(from)); },
        [](void* to, void* from) { ::new (to) D(std::move(*static_cast<D*>(from))); },
        [](void* self) { static_cast<D*>(self)->~D(); },
    };

    alignas(std::max_align_t) unsigned char room_[Room];
    const Ops* ops_ = nullptr;
};

// Room for the game's tween and sequence callbacks: a component handle, an object handle and
// a few numbers (the largest capture in the game is two handles and a pointer).
inline constexpr std::size_t kCallbackRoom = 48;
using Callback = InlineFunction<void(), kCallbackRoom>;

}  // namespace devour
