/*
 * Writes the object's transform directly, for steps and requested moves alike, and leaves its z
 * unchanged.
 */
#include "runtime/physics/Rigidbody2D.h"

#include "runtime/Engine.h"
#include "runtime/Transform.h"

namespace devour {

Vector2 Rigidbody2D::position() const {
    return transform().position().xy();
}

void Rigidbody2D::MovePosition(Vector2 target) {
    if (bodyType == RigidbodyType2D::Static) return;
    const Vector3 p = transform().position();
    transform().SetPosition({target.x, target.y, p.z});
}

void Rigidbody2D::OnPhysicsStep() {
    if (bodyType == RigidbodyType2D::Static) return;
    const float dt = engine().time().fixedDeltaTime;
    // Velocity changes before position, so one step's gravity already counts in that step's move:
    // at scale 1 and dt 0.02, y velocity drops by 0.1962.
    if (bodyType == RigidbodyType2D::Dynamic) velocity.y += kGravity * gravityScale * dt;
    if (velocity.x == 0 && velocity.y == 0) return;
    const Vector3 p = transform().position();
    transform().SetPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
}

}  // namespace devour
