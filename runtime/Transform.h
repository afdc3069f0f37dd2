#pragma once
// Position, rotation about z and scale of a scene object, local to its parent.
//
// The world matrix (and its inverse) is cached: a change of the local values or of the parent
// marks the transform and its whole subtree stale, and the next read works it out again from
// the parent's, so a read costs nothing while nothing above moved. Every setter that leaves a
// value unchanged (bit for bit) marks nothing. World rotation and scale are summed up the tree.
// Rotation is in degrees, counter-clockwise; the game is 2D, so only rotation about the depth
// axis exists. Depth (z) is carried through so sorters can use it.
#include <cstdint>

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
    void SetLocalPosition(Vector3 p);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    // Reads of fresh values cost no call: most reads come while nothing above moved.
    Vector3 position() const {
        const Affine& m = LocalToWorld();
        return {m.tx, m.ty, m.tz};
    }
    void SetPosition(Vector3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    // Product of the scales up the tree (what the object looks like in the world).
    Vector3 lossyScale() const;

    const Affine& LocalToWorld() const { return worldStale_ ? WorkOutWorld() : world_; }
    const Affine& WorldToLocal() const {
        return inverseStale_ || worldStale_ ? WorkOutInverse() : inverse_;
    }
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().Apply(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocal().Apply(world); }
    void Translate(Vector3 delta) { SetLocalPosition(localPosition_ + delta); }

    // Marks this transform's world values and its subtree's stale (the object got a new
    // parent). The setters do this themselves.
    void Invalidate() {
        linearKnown_ = false;
        MarkStale();
    }
    // Moves each time world values someone read go stale: what was worked out from this
    // transform's world values (read after LocalToWorld or position) holds while this stays.
    uint32_t worldVersion() const { return worldVersion_; }
    // A UI rectangle places this transform: a change of its local values from now on tells the
    // UI layout that it has work (SceneObject::MarkLayoutChanged).
    void FollowLayout() { followsLayout_ = true; }

    SceneObject& object() const { return *owner_; }

  private:
    const Affine& WorkOutWorld() const;
    const Affine& WorkOutInverse() const;
    void LocalChanged(bool moved);
    void MarkStale();

    SceneObject* owner_;  // the object this transform belongs to; lives exactly as long
    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_ = Vector3::One();
    // Stale transforms have only stale descendants: a read cleans the parents first, so
    // Invalidate can stop at a transform that is stale already. A transform whose children
    // are all stale (nobody read them since) has no subtree to mark either: a child that works
    // out its world values notes it in its parent (freshChildren_).
    mutable Affine world_;
    mutable Affine inverse_;
    mutable bool worldStale_ = true;
    mutable bool inverseStale_ = true;
    mutable bool freshChildren_ = false;
    // A move changes only the world translation: while the local rotation and scale and the
    // parent's world rotation and scale (its linearVersion_) are those the last full work-out
    // used, a stale transform works out its translation alone.
    mutable bool linearKnown_ = false;
    mutable uint32_t linearVersion_ = 0;  // moves with each full work-out
    mutable uint32_t parentLinear_ = 0;   // the parent's linearVersion_ at the last one
    uint32_t worldVersion_ = 0;
    bool followsLayout_ = false;
};

}  // namespace devour
