#pragma once
// The transform and component properties the library's built-in tweens animate, read and
// written as up to four floats. Internal to the tween library.
#include <cstdint>

#include "runtime/Transform.h"
#include "runtime/Vector3.h"

namespace devour {

class Component;

enum class TweenProperty : uint8_t {
    None,
    // Transform tweens.
    Position,
    LocalPosition,
    LocalX,
    LocalY,
    LocalScale,
    Rotation,
    LocalRotation,
    // Component tweens: the property names the component's type.
    GraphicAlpha,
    GraphicColor,
    GroupAlpha,
    SpriteAlpha,
    SpriteColor,
    AnchoredPosition,
    AnchoredX,
    AnchoredY,
    FillAmount,
    OrthoSize,
};

class PropertyAccess {
  public:
    // A transform property as x (and y, z); one-value properties use x.
    static Vector3 Read(TweenProperty property, const Transform& t);
    // Inline: most running tweens write a transform every frame.
    static void Write(TweenProperty property, Transform& t, Vector3 v);
    // A component property as up to four floats.
    static void Read(TweenProperty property, Component& c, float* out);
    static void Write(TweenProperty property, Component& c, const float* v);
};

inline void PropertyAccess::Write(TweenProperty property, Transform& t, Vector3 v) {
    switch (property) {
        case TweenProperty::Position:
            t.SetPosition(v);
            break;
        case TweenProperty::LocalPosition:
            t.SetLocalPosition(v);
            break;
        case TweenProperty::LocalX: {
            Vector3 lp = t.localPosition();
            lp.x = v.x;
            t.SetLocalPosition(lp);
            break;
        }
        case TweenProperty::LocalY: {
            Vector3 lp = t.localPosition();
            lp.y = v.x;
            t.SetLocalPosition(lp);
            break;
        }
        case TweenProperty::LocalScale:
            t.SetLocalScale(v);
            break;
        case TweenProperty::Rotation:
            t.SetRotation(v.x);
            break;
        case TweenProperty::LocalRotation:
            t.SetLocalRotation(v.x);
            break;
        default:
            break;
    }
}

}  // namespace devour
