#pragma once
// The runtime the game sees: the scene, the clocks and the frame loop, deferred work, input,
// randomness, the wall clock and the log, plus pluggable systems (tweens, drawing, audio...).
//
//   Engine engine;                       // one per game (tests make as many as they like)
//   engine.scene().CreateObject("Player").AddComponent<PlayerControl>();
//   engine.Frame(1.0f / 60);             // one frame of 1/60 s
//
// Frame order, kept everywhere:
//   1. input (touch phases, then the Input-phase systems: UI pointer events)
//   2. first-frame steps of components enabled since the last frame
//   3. physics steps, as many as the accumulated game time asks (none at time scale 0)
//   4. per-frame steps
//   5. timed routines
//   6. delayed calls
//   7. tweens (Tweens-phase systems)
//   8. after-frame steps
//   9. destruction of everything destroyed during the frame
//  10. drawing (Draw-phase systems)
//
// Everything mutable is per engine: the log, the random source, the systems and the slots
// (slots(): the game's single instances and static facilities). Several engines may live in
// one process, each on its own thread; the game's static names find theirs through Current().
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "runtime/DelayedCalls.h"
#include "runtime/EngineSystem.h"
#include "runtime/FrameTime.h"
#include "runtime/Input.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/RoutineRunner.h"
#include "runtime/Scene.h"
#include "runtime/SlotRegistry.h"
#include "runtime/TypeKey.h"
#include "runtime/WallClock.h"

namespace devour {

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& scene() { return *scene_; }
    const FrameTime& time() const { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    float timeScale() const { return time_.timeScale; }
    void SetFixedDeltaTime(float seconds) { time_.fixedDeltaTime = seconds > 0 ? seconds : 0.02f; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    WallClock& clock() { return clock_; }
    Log& log() { return log_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    RoutineRunner& routines() { return routines_; }

    // Per-engine values keyed by type (SlotRegistry.h): where the game's single instances and
    // static facilities keep their state, so each engine has its own.
    SlotRegistry& slots() { return slots_; }

    // The engine that code on this thread runs in, for the game's static names (X::Instance(),
    // a static facility) that must find their engine. It is a thread-local pointer:
    //   - a new engine becomes current on the thread that makes it; when it is destroyed, the
    //     newest engine still alive on that thread becomes current again (or none);
    //   - an engine is current while it runs a frame, a component's lifecycle step, an app
    //     notification or its own teardown, and the one before is restored afterwards;
    //   - CurrentScope makes an engine current for a block (a test driving two by hand).
    // An engine lives on one thread at a time, so engines on two threads never meet. It moves
    // only by hand: LeaveThread on the thread it was on, then, once that thread is done with it
    // (joined), JoinThread on the one that runs it from then on.
    static Engine* Current();
    // Current(), or a logic_error naming `who` when no engine lives on this thread.
    static Engine& RequireCurrent(const char* who);
    // The single instance kept in the pointer slot T* of the current engine; null when none.
    template <class T>
    static T* CurrentInstance() {
        Engine* e = Current();
        T* const* slot = e ? e->slots_.Find<T*>() : nullptr;
        return slot ? *slot : nullptr;
    }
    // Takes this engine off the calling thread's engines (and out of its current pointer).
    void LeaveThread();
    // Makes this engine the calling thread's newest and current one.
    void JoinThread();
    class CurrentScope {
      public:
        explicit CurrentScope(Engine& engine);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

      private:
        Engine* previous_;
    };

    // Runs one frame of `realSeconds` (the app clamps long pauses before calling).
    void Frame(float realSeconds);

    // Systems: added once, found by exact type.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        // A system whose class (or a base between) declares no Step has nothing to do in any
        // phase: the frame does not call it.
        if constexpr (!std::is_same_v<decltype(&T::Step),
                                      void (EngineSystem::*)(FramePhase, Engine&)>)
            stepping_.push_back(owned.get());
        systems_.push_back({TypeKeyOf<T>(), std::move(owned)});
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        for (const auto& s : systems_)
            if (s.type == TypeKeyOf<T>()) return static_cast<T*>(s.system.get());
        return nullptr;
    }
    // The system of type T, made on first use (from the engine when T takes one). Game code uses
    // this, so a test or tool only pays for the systems it touches.
    template <class T>
    T& Use() {
        if (T* t = FindSystem<T>()) return *t;
        if constexpr (std::is_constructible_v<T, Engine&>)
            return AddSystem<T>(*this);
        else
            return AddSystem<T>();
    }
    template <class T>
    T& GetSystem() const {
        if (T* t = FindSystem<T>()) return *t;
        throw std::logic_error(std::string("engine system missing: add ") + typeid(T).name() +
                               " to the engine at start-up");
    }

    // App lifecycle, forwarded to every live component.
    void NotifyAppPause(bool paused);
    void NotifyAppFocus(bool focused);
    void NotifyAppQuit();
    // The game asks the app to close (the player chose to quit). The app's loop sees it after
    // the frame, runs the quit steps (which save) and ends.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Called by the scene just before a component is freed.
    void ForgetComponent(Component& component);

  private:
    void RunSystems(FramePhase phase);
    template <class Fn>
    void ForEachRunning(StepList which, Fn fn);

    struct SystemEntry {
        TypeKey type;
        std::unique_ptr<EngineSystem> system;
    };
    FrameTime time_;
    double physicsAccumulator_ = 0;
    bool quitRequested_ = false;
    Log log_;
    Input input_;
    Random random_;
    WallClock clock_;
    DelayedCalls delayedCalls_{log_};
    RoutineRunner routines_{log_};
    std::vector<SystemEntry> systems_;
    std::vector<EngineSystem*> stepping_;  // the systems with a Step, in the order added
    SlotRegistry slots_;                   // after the systems: a slot may hold a system's handles
    std::unique_ptr<Scene> scene_;         // last member: freed first, while the rest still exists
};

}  // namespace devour
