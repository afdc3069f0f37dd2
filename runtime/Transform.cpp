#include "runtime/Transform.h"

#include <cmath>
#include <numbers>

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
    const float rad = rotationDeg * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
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

Affine Transform::ParentToWorld() const {
    const SceneObject* parent = owner_->parent();
    return parent ? parent->transform().LocalToWorld() : Affine{};
}

Affine Transform::LocalToWorld() const {
    return ParentToWorld() * Affine::Trs(localPosition_, localRotation_, localScale_);
}

Vector3 Transform::position() const {
    return ParentToWorld().Apply(localPosition_);
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = ParentToWorld().Inverse().Apply(world);
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const SceneObject* p = owner_->parent(); p; p = p->parent())
        r += p->transform().localRotation_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    const SceneObject* parent = owner_->parent();
    localRotation_ = worldDegrees - (parent ? parent->transform().rotation() : 0.0f);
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
