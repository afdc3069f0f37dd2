#pragma once
// A subsystem plugged into the engine's frame (tweens, UI input, drawing, audio, ...).
// Systems are owned by the engine, found by type, and called at their phase of every frame.
namespace devour {

class Engine;
class Component;

enum class FramePhase {
    Input,   // after touches are updated, before physics: UI pointer events
    Tweens,  // after the delayed calls
    Draw,    // after destruction: the frame is final
};

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void Step(FramePhase /*phase*/, Engine& /*engine*/) {}
    // A component is about to be freed: drop anything keyed by it.
    virtual void ForgetComponent(const Component& /*component*/) {}
};

}  // namespace devour
