#include "runtime/Engine.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

namespace devour {

namespace {
// The engine code on this thread runs in, and the engines made on this thread that still live,
// newest last (see Engine::Current).
thread_local Engine* currentEngine = nullptr;
thread_local std::vector<Engine*> threadEngines;

Engine* NewestOnThread() {
    return threadEngines.empty() ? nullptr : threadEngines.back();
}
}  // namespace

Engine* Engine::Current() {
    return currentEngine;
}

Engine& Engine::RequireCurrent(const char* who) {
    if (currentEngine) return *currentEngine;
    throw std::logic_error(std::string(who) +
                           " used with no engine on this thread: make an Engine first");
}

Engine::CurrentScope::CurrentScope(Engine& engine) : previous_(currentEngine) {
    currentEngine = &engine;
}

// The engine before comes back only if it still lives: one may end inside a scope.
Engine::CurrentScope::~CurrentScope() {
    const bool alive =
        std::find(threadEngines.begin(), threadEngines.end(), previous_) != threadEngines.end();
    currentEngine = alive ? previous_ : NewestOnThread();
}

Engine::Engine() : scene_(std::make_unique<Scene>(*this)) {
    JoinThread();
}

Engine::~Engine() {
    {
        CurrentScope scope(*this);  // the components' last steps run in this engine
        scene_->Clear();
        scene_.reset();
    }
    LeaveThread();
}

void Engine::LeaveThread() {
    std::erase(threadEngines, this);
    if (currentEngine == this) currentEngine = NewestOnThread();
}

void Engine::JoinThread() {
    if (std::find(threadEngines.begin(), threadEngines.end(), this) == threadEngines.end())
        threadEngines.push_back(this);
    currentEngine = this;
}

void Engine::RunSystems(FramePhase phase) {
    // By index: a step may add systems.
    for (size_t i = 0; i < stepping_.size(); ++i) stepping_[i]->Step(phase, *this);
}

// Calls fn(component) on every enabled component of a step list, in creation order. Components
// created during the walk wait for the next frame; one enabled during the walk runs in it when it
// comes after the component being stepped (the steps may insert into the list, so the walk finds
// its place again by creation order when they did).
template <class Fn>
void Engine::ForEachRunning(StepList which, Fn fn) {
    Scene& scene = *scene_;
    const uint64_t createdBefore = scene.nextOrder();
    uint64_t insertions = scene.listInsertions();
    const auto& list = scene.stepList(which);
    for (size_t i = 0; i < list.size();) {
        const ListedComponent entry = list[i];
        if (entry.order >= createdBefore) break;
        Component* c = entry.component;
        if (c && c->isActiveAndEnabled() && !c->destroyPending()) {
            try {
                fn(*c);
            } catch (const std::exception& e) {
                log_.Error(std::string("component step ended by an exception: ") + e.what());
            }
        }
        if (scene.listInsertions() == insertions) {
            ++i;
        } else {
            insertions = scene.listInsertions();
            i = scene.After(which, entry.order);
        }
    }
}

// Friend access to the protected steps goes through this small shim. Each step takes the
// component off its list once there is nothing left for it there.
struct ComponentSteps {
    static void FirstFrame(Scene& scene, Component& c) {
        scene.DropFromList(StepList::FirstFrame, c);
        if (c.started_) return;
        c.started_ = true;
        c.OnFirstFrame();
    }
    static void Physics(Scene& scene, Component& c) {
        if (!c.started_) return;
        c.OnPhysicsStep();
        if (c.idleSteps_ & Component::kNoPhysicsStep) scene.DropFromList(StepList::Physics, c);
    }
    static void PerFrame(Scene& scene, Component& c) {
        if (!c.started_) return;
        c.OnFrame();
        if (c.idleSteps_ & Component::kNoFrameStep) scene.DropFromList(StepList::Frame, c);
    }
    static void AfterFrame(Scene& scene, Component& c) {
        if (!c.started_) return;
        c.OnAfterFrame();
        if (c.idleSteps_ & Component::kNoAfterFrameStep)
            scene.DropFromList(StepList::AfterFrame, c);
    }
};

void Engine::Frame(float realSeconds) {
    CurrentScope scope(*this);
    if (realSeconds < 0) realSeconds = 0;
    time_.unscaledDeltaTime = realSeconds;
    time_.deltaTime = realSeconds * time_.timeScale;
    time_.unscaledTime += realSeconds;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    RoutineClock& rc = routines_.clock();
    rc.gameTime = time_.time;
    rc.realTime = time_.unscaledTime;
    rc.frame = time_.frameCount;

    input_.BeginFrame();
    RunSystems(FramePhase::Input);

    Scene& scene = *scene_;
    ForEachRunning(StepList::FirstFrame,
                   [&scene](Component& c) { ComponentSteps::FirstFrame(scene, c); });

    physicsAccumulator_ += time_.deltaTime;
    int steps = 0;
    const float frameDelta = time_.deltaTime;
    while (physicsAccumulator_ >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0) {
        physicsAccumulator_ -= time_.fixedDeltaTime;
        if (++steps > time_.maxPhysicsStepsPerFrame) {
            physicsAccumulator_ = 0;  // a very slow frame: drop the backlog instead of spiralling
            break;
        }
        time_.fixedTime += time_.fixedDeltaTime;
        time_.deltaTime = time_.fixedDeltaTime;  // inside a physics step, delta is the step
        ForEachRunning(StepList::Physics,
                       [&scene](Component& c) { ComponentSteps::Physics(scene, c); });
    }
    time_.deltaTime = frameDelta;

    ForEachRunning(StepList::Frame, [&scene](Component& c) { ComponentSteps::PerFrame(scene, c); });
    routines_.Step();
    delayedCalls_.Run(time_.time, time_.frameCount);
    RunSystems(FramePhase::Tweens);
    ForEachRunning(StepList::AfterFrame,
                   [&scene](Component& c) { ComponentSteps::AfterFrame(scene, c); });
    scene_->FlushDestroyed();
    RunSystems(FramePhase::Draw);
}

void Engine::NotifyAppPause(bool paused) {
    CurrentScope scope(*this);
    ForEachRunning(StepList::All, [&](Component& c) { c.OnAppPause(paused); });
}

void Engine::NotifyAppFocus(bool focused) {
    CurrentScope scope(*this);
    ForEachRunning(StepList::All, [&](Component& c) { c.OnAppFocus(focused); });
}

void Engine::NotifyAppQuit() {
    CurrentScope scope(*this);
    ForEachRunning(StepList::All, [](Component& c) { c.OnAppQuit(); });
}

void Engine::ForgetComponent(Component& component) {
    delayedCalls_.CancelAll(&component);
    routines_.StopAll(&component);
    for (auto& s : systems_) s.system->ForgetComponent(component);
}

}  // namespace devour
