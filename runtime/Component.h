#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle steps, in the order they can run for one component:
//   OnCreated      once, when added to an effectively active object, or when the object first
//                  becomes effectively active (runs even if the component itself is disabled);
//   OnEnabled      each time the component, enabled, and its object become effectively active;
//   OnFirstFrame   once, at the start of the first frame in which it is enabled;
//   OnPhysicsStep  every fixed step; OnFrame every frame; OnAfterFrame after all OnFrame steps;
//   OnDisabled     each time it stops being effectively enabled, and before destruction;
//   OnDestroyed    once, when the destruction takes effect (only if OnCreated ran).
// Adding a component to an active object runs OnCreated and OnEnabled before the add returns.
//
// Deferred work owned by the component: named delayed calls (Invoke / CancelInvoke) in game
// time, and timed routines (StartRoutine). Both end with the component. Routines also stop
// when the component is disabled or its object deactivated.
#include <cstdint>
#include <functional>
#include <string_view>

#include "runtime/Ref.h"
#include "runtime/Routine.h"

namespace devour {

class SceneObject;
class Transform;
class Engine;

// A small number per component class, the same for all its instances and never 0; component
// lookups compare these instead of searching the class hierarchy. Assigned when a class is first
// named and never changed after, so it carries no state of any engine.
using ComponentTypeId = uint32_t;
namespace detail {
ComponentTypeId NewComponentTypeId();
}
template <class T>
ComponentTypeId ComponentTypeOf() {
    static const ComponentTypeId id = detail::NewComponentTypeId();
    return id;
}

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabledSelf_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabledEffective_; }
    bool destroyPending() const { return destroyPending_; }
    // Whether this is a render Drawable (the renderer draws it without a type search).
    bool drawable() const { return drawable_; }
    // The exact class this component was added as.
    ComponentTypeId typeId() const { return typeId_; }
    // Removes this component at the end of the frame.
    void Destroy();

    // Delayed calls by name, in game time. A repeat interval > 0 makes the call repeat.
    void Invoke(std::string_view name, float delaySeconds, std::function<void()> call);
    void InvokeRepeating(std::string_view name, float delaySeconds, float intervalSeconds,
                         std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // Timed routines: runs `routine` up to its first wait before returning.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // App lifecycle, forwarded by the app shell to every live component.
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppFocus(bool /*focused*/) {}
    virtual void OnAppQuit() {}

  protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnFirstFrame() {}
    // The base versions only note that the class has no such step: the engine then stops
    // calling it (see Engine.cpp). Overrides need not call them.
    virtual void OnFrame() { idleSteps_ |= kNoFrameStep; }
    virtual void OnAfterFrame() { idleSteps_ |= kNoAfterFrameStep; }
    virtual void OnPhysicsStep() { idleSteps_ |= kNoPhysicsStep; }
    virtual void OnDestroyed() {}
    // Called once by the Drawable base.
    void MarkDrawable() { drawable_ = true; }

  private:
    friend class SceneObject;
    friend class Scene;
    friend class ComponentRef;
    friend struct ComponentSteps;
    friend struct ComponentRelease;
    void Create();
    void Activate();
    void Deactivate();

    static constexpr uint8_t kNoFrameStep = 1;
    static constexpr uint8_t kNoAfterFrameStep = 2;
    static constexpr uint8_t kNoPhysicsStep = 4;

    SceneObject* object_ = nullptr;  // the owner; a component never outlives it
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    ComponentTypeId typeId_ = 0;
    uint32_t blockSize_ = 0;  // bytes of the scene's memory block it lives in
    uint64_t order_ = 0;      // creation order in its scene (the step lists' order)
    uint8_t idleSteps_ = 0;   // kNo...Step bits: steps the class leaves empty
    bool enabledSelf_ = true;
    bool enabledEffective_ = false;
    bool created_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    bool drawable_ = false;
};

}  // namespace devour
