#include "runtime/Engine.h"

#include <exception>
#include <string>

namespace devour {

Engine::Engine() : scene_(std::make_unique<Scene>(*this)) {}

Engine::~Engine() {
    scene_->Clear();
    scene_.reset();
}

void Engine::RunSystems(FramePhase phase) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->Step(phase, *this);
}

// Calls fn on every component that is enabled and has had its first-frame step. The list is
// walked by index: components added meanwhile are appended and wait for the next frame.
template <class Fn>
void Engine::ForEachRunning(Fn fn) {
    const auto& list = scene_->componentList();
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->isActiveAndEnabled() || c->destroyPending()) continue;
        try {
            fn(*c);
        } catch (const std::exception& e) {
            log_.Error(std::string("component step ended by an exception: ") + e.what());
        }
    }
}

// Friend access to the protected steps goes through this small shim.
struct ComponentSteps {
    static void FirstFrame(Component& c) {
        if (c.started_) return;
        c.started_ = true;
        c.OnFirstFrame();
    }
    static void Physics(Component& c) {
        if (c.started_) c.OnPhysicsStep();
    }
    static void PerFrame(Component& c) {
        if (c.started_) c.OnFrame();
    }
    static void AfterFrame(Component& c) {
        if (c.started_) c.OnAfterFrame();
    }
};

void Engine::Frame(float realSeconds) {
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

    ForEachRunning([](Component& c) { ComponentSteps::FirstFrame(c); });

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
        ForEachRunning([](Component& c) { ComponentSteps::Physics(c); });
    }
    time_.deltaTime = frameDelta;

    ForEachRunning([](Component& c) { ComponentSteps::PerFrame(c); });
    routines_.Step();
    delayedCalls_.Run(time_.time, time_.frameCount);
    RunSystems(FramePhase::Tweens);
    ForEachRunning([](Component& c) { ComponentSteps::AfterFrame(c); });
    scene_->FlushDestroyed();
    RunSystems(FramePhase::Draw);
}

void Engine::NotifyAppPause(bool paused) {
    ForEachRunning([&](Component& c) { c.OnAppPause(paused); });
}

void Engine::NotifyAppFocus(bool focused) {
    ForEachRunning([&](Component& c) { c.OnAppFocus(focused); });
}

void Engine::NotifyAppQuit() {
    ForEachRunning([](Component& c) { c.OnAppQuit(); });
}

void Engine::ForgetComponent(Component& component) {
    delayedCalls_.CancelAll(&component);
    routines_.StopAll(&component);
    for (auto& s : systems_) s.system->ForgetComponent(component);
}

}  // namespace devour
