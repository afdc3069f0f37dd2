/*
 * Works out the world box afresh on each call.
 */
#include "runtime/physics/BoxCollider2D.h"

#include <cmath>

#include "runtime/Transform.h"

namespace devour {

devour::Bounds BoxCollider2D::Bounds() const {
    const Vector3 p = transform().position();
    const Vector3 s = transform().lossyScale();
    const float sx = std::fabs(s.x), sy = std::fabs(s.y);
    // A mirrored object mirrors its offset too.
    const Vector3 c{p.x + offset.x * s.x, p.y + offset.y * s.y, p.z};
    // Width 2 at scale -3 gives half-extent 3; without fabs it would be -3, putting min above max.
    return {c, {size.x * sx * 0.5f, size.y * sy * 0.5f, 0}};
}

}  // namespace devour
