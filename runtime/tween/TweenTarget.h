#pragma once
// What a tween works on, as far as kills and liveness go: a scene object, its transform, a
// component, or a plain address (a field of a component, say) that is only compared.
//
//   tweens.Scale(obj->transform(), 1.2f, 0.15f);             // target: that transform
//   tweens.To(get, set, 1, 0.35f).SetTarget(*hurtBg);        // target: the component
//   tweens.KillByTarget(obj->transform());
//
// Object, transform and component targets remember a generation-checked handle: a tween whose
// target was destroyed is killed silently at its next step and never touches it. Two targets
// are equal when they name the same thing in the same life (a recycled address never matches).
// An object and its transform are different targets: transform tweens answer to the transform.
#include <cstdint>

#include "runtime/Ref.h"

namespace devour {

class SceneObject;
class Transform;
class Component;

class TweenTarget {
  public:
    TweenTarget() = default;
    TweenTarget(SceneObject& object);      // NOLINT: any of these converts to a target
    TweenTarget(Transform& transform);     // NOLINT
    TweenTarget(Component& component);     // NOLINT
    TweenTarget(const ObjectRef& object);  // NOLINT
    template <class T>
    TweenTarget(const Ref<T>& component)  // NOLINT
        : TweenTarget(component.get() ? TweenTarget(static_cast<Component&>(*component.get()))
                                      : TweenTarget()) {}
    // A bare identity (no liveness): kills by this address find the tween.
    static TweenTarget Address(const void* address);

    bool empty() const { return kind_ == Kind::None; }
    // False once an object, transform or component target has been destroyed.
    bool alive() const;
    bool operator==(const TweenTarget& o) const;

  private:
    enum class Kind : uint8_t { None, Object, Transform, Component, Address };
    Kind kind_ = Kind::None;
    const void* address_ = nullptr;
    ObjectRef object_;
    ComponentRef component_;
};

}  // namespace devour
