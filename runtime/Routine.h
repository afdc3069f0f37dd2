#pragma once
// Timed routines: C++20 coroutines stepped once per frame by the engine, owned by a component.
//
//   Routine Blink(int times) {
//       for (int i = 0; i < times; ++i) {
//           co_await WaitSeconds{0.1f};      // game time: frozen while the time scale is 0
//           co_await WaitRealSeconds{0.1f};  // real time: runs on while paused
//           co_await NextFrame{};
//           co_await OtherRoutine();         // runs the other routine to its end first
//       }
//   }
//   RoutineHandle h = component.StartRoutine(Blink(3));
//
// Starting runs the routine up to its first wait before StartRoutine returns. A wait never
// ends in the frame it began, so `WaitSeconds{0}` lasts until the next frame. Stopping a
// routine destroys its frame (and any routine it is waiting on); stopping one from inside itself
// is safe: it ends at its next suspension.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace devour {

namespace detail {
// A coroutine frame from the current engine's routine runner's kept blocks (the heap when no
// engine is current), so starting a routine in steady play takes nothing from the heap.
void* TakeRoutineFrame(std::size_t size);
void GiveRoutineFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

// What the engine's routine runner exposes to the waits.
struct RoutineClock {
    double gameTime = 0;
    double realTime = 0;
    uint64_t frame = 0;
};

struct NextFrame {};
struct WaitSeconds {
    float seconds = 0;
};
struct WaitRealSeconds {
    float seconds = 0;
};

struct RoutineHandle {
    uint32_t id = 0;  // 0 = none
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
  public:
    enum class WaitKind : uint8_t { None, Frame, GameTime, RealTime, Child };

    struct promise_type {
        static void* operator new(std::size_t size) { return detail::TakeRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::GiveRoutineFrame(frame, size);
        }

        const RoutineClock* clock = nullptr;
        WaitKind wait = WaitKind::None;
        double until = 0;
        uint64_t waitFrame = 0;
        std::coroutine_handle<promise_type> parent;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        ~promise_type() {
            if (child) child.destroy();
        }
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto waiting = h.promise().parent;
                if (waiting) return waiting;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct TimedAwaiter {
            promise_type* self;
            WaitKind kind;
            double until;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type>) const noexcept {
                self->wait = kind;
                self->until = until;
                self->waitFrame = self->clock ? self->clock->frame : 0;
            }
            void await_resume() const noexcept { self->wait = WaitKind::None; }
        };
        TimedAwaiter await_transform(NextFrame) { return {this, WaitKind::Frame, 0}; }
        TimedAwaiter await_transform(WaitSeconds w) {
            return {this, WaitKind::GameTime, (clock ? clock->gameTime : 0) + w.seconds};
        }
        TimedAwaiter await_transform(WaitRealSeconds w) {
            return {this, WaitKind::RealTime, (clock ? clock->realTime : 0) + w.seconds};
        }

        struct ChildAwaiter {
            promise_type* self;
            std::coroutine_handle<promise_type> child;
            bool await_ready() const noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                self->wait = WaitKind::Child;
                self->child = child;
                child.promise().parent = h;
                child.promise().clock = self->clock;
                return child;  // runs the child to its first wait right away
            }
            void await_resume() {
                self->wait = WaitKind::None;
                std::exception_ptr err = child ? child.promise().error : nullptr;
                if (self->child) {
                    self->child = {};
                }
                if (child) child.destroy();
                if (err) std::rethrow_exception(err);
            }
        };
        ChildAwaiter await_transform(Routine&& inner) { return {this, inner.Release()}; }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.Release()) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.Release();
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(handle_); }

  private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace devour
