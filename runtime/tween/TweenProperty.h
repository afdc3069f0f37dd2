#pragma once
// The transform and component properties the library's built-in tweens animate, read and
// written as up to four floats. Internal to the tween library.
#include <cstdint>

#include "runtime/Vector3.h"

namespace devour {

class Component;
class Transform;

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
    static void Write(TweenProperty property, Transform& t, Vector3 v);
    // A component property as up to four floats.
    static void Read(TweenProperty property, Component& c, float* out);
    static void Write(TweenProperty property, Component& c, const float* v);
};

}  // namespace devour
