#include "runtime/Transform.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "runtime/Scene.h"
#include "runtime/SceneObject.h"

namespace devour {

Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.zScale = zScale * o.zScale;
    r.tz = zScale * o.tz + tz;
    return r;
}

Affine Affine::Inverse() const {
    Affine r;
    const float det = a * d - b * c;
    if (det == 0 || zScale == 0)
        return r;  // a collapsed scale has no inverse; identity is harmless
    const float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.zScale = 1.0f / zScale;
    r.tz = -tz / zScale;
    return r;
}

Affine Affine::Trs(Vector3 p, float rotationDeg, Vector3 s) {
    // Most objects never turn: +0 degrees gives cos 1 and sin +0 exactly, without the call.
    float cs = 1, sn = 0;
    if (rotationDeg != 0 || std::signbit(rotationDeg)) {
        const float rad = rotationDeg * std::numbers::pi_v<float> / 180.0f;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    Affine m;
    m.a = cs * s.x;
    m.b = sn * s.x;
    m.c = -sn * s.y;
    m.d = cs * s.y;
    m.tx = p.x;
    m.ty = p.y;
    m.zScale = s.z;
    m.tz = p.z;
    return m;
}

namespace {
// Bit for bit: a value written again as it was keeps the caches (and the sign of a zero).
bool Same(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool Same(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
const Affine kIdentity{};
}  // namespace

void Transform::MarkStale() {
    if (worldStale_) return;
    worldStale_ = true;
    inverseStale_ = true;
    ++worldVersion_;
    if (!freshChildren_) return;
    freshChildren_ = false;
    for (int i = 0; i < owner_->childCount(); ++i) owner_->GetChild(i)->transform().MarkStale();
}

// A rectangle's size is in its own units: moving, turning or scaling it leaves every size as it
// was, so the layout marks the object without moving the scene's layout version. The layout
// reads only the local position back (a position tween moves the anchored position): a turn
// or a new scale (a pulsing badge) gives it nothing to do.
void Transform::LocalChanged(bool moved) {
    if (!moved) linearKnown_ = false;
    MarkStale();
    if (moved && followsLayout_) owner_->MarkLayoutChanged(/*sizesToo=*/false);
}

void Transform::SetLocalPosition(Vector3 p) {
    if (Same(p, localPosition_)) return;
    localPosition_ = p;
    LocalChanged(true);
}

void Transform::SetLocalRotation(float degrees) {
    if (Same(degrees, localRotation_)) return;
    localRotation_ = degrees;
    LocalChanged(false);
}

void Transform::SetLocalScale(Vector3 s) {
    if (Same(s, localScale_)) return;
    localScale_ = s;
    LocalChanged(false);
}

const Affine& Transform::WorkOutWorld() const {
    const Affine* above = &kIdentity;
    uint32_t aboveLinear = 0;
    if (const SceneObject* parent = owner_->parent()) {
        const Transform& p = parent->transform();
        above = &p.LocalToWorld();
        p.freshChildren_ = true;  // this one is about to be fresh: a move of the parent marks it
        aboveLinear = p.linearVersion_;
    }
    const Affine& m = *above;
    if (linearKnown_ && aboveLinear == parentLinear_) {
        // The translation of m * Trs(...), with the same operations in the same order.
        const Vector3 p = localPosition_;
        world_.tx = m.a * p.x + m.c * p.y + m.tx;
        world_.ty = m.b * p.x + m.d * p.y + m.ty;
        world_.tz = m.zScale * p.z + m.tz;
    } else {
        world_ = m * Affine::Trs(localPosition_, localRotation_, localScale_);
        linearKnown_ = true;
        parentLinear_ = aboveLinear;
        ++linearVersion_;
    }
    worldStale_ = false;
    return world_;
}

const Affine& Transform::WorkOutInverse() const {
    inverse_ = LocalToWorld().Inverse();
    inverseStale_ = false;
    return inverse_;
}

void Transform::SetPosition(Vector3 world) {
    const SceneObject* parent = owner_->parent();
    SetLocalPosition(parent ? parent->transform().WorldToLocal().Apply(world)
                            : kIdentity.Inverse().Apply(world));
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const SceneObject* p = owner_->parent(); p; p = p->parent())
        r += p->transform().localRotation_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    const SceneObject* parent = owner_->parent();
    SetLocalRotation(worldDegrees - (parent ? parent->transform().rotation() : 0.0f));
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const SceneObject* p = owner_->parent(); p; p = p->parent()) {
        const Vector3 ps = p->transform().localScale_;
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

}  // namespace devour
