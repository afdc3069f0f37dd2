#pragma once
// Position, rotation about z and scale of a scene object, local to its parent.
//
// World values are derived through the parents on every read (trees are shallow; nothing is
// cached that could go stale). Rotation is in degrees, counter-clockwise; the game is 2D, so
// only rotation about the depth axis exists. Depth (z) is carried through so sorters can use it.
#include "runtime/Vector3.h"

namespace devour {

class SceneObject;

// 2D affine map plus a depth offset and factor: world = M * local.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx; y' = b x + d y + ty
    float zScale = 1, tz = 0;
    Vector3 Apply(Vector3 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, zScale * p.z + tz};
    }
    Vector3 ApplyVector(Vector3 v) const {
        return {a * v.x + c * v.y, b * v.x + d * v.y, zScale * v.z};
    }
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
    static Affine Trs(Vector3 position, float rotationDeg, Vector3 scale);
};

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    // Product of the scales up the tree (what the object looks like in the world).
    Vector3 lossyScale() const;

    Affine LocalToWorld() const;
    Affine WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().Apply(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocal().Apply(world); }
    void Translate(Vector3 delta) { localPosition_ += delta; }

    SceneObject& object() const { return *owner_; }

  private:
    Affine ParentToWorld() const;

    SceneObject* owner_;  // the object this transform belongs to; lives exactly as long
    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_ = Vector3::One();
};

}  // namespace devour
