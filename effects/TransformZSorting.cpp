/*
 * Sets depth from height on the first frame, then again once height drifts over 0.001.
 */
#include "effects/TransformZSorting.h"

#include <cmath>

#include "runtime/Transform.h"

namespace devour {

void TransformZSorting::OnFirstFrame() {
    lastY_ = transform().position().y;
    UpdateZPosition();
}

void TransformZSorting::OnAfterFrame() {
    const float y = transform().position().y;
    if (std::fabs(y - lastY_) > 0.001f) {
        UpdateZPosition();
        // Left alone on smaller moves, so slow drift adds up until it counts.
        lastY_ = y;
    }
}

void TransformZSorting::UpdateZPosition() {
    const Vector3 p = transform().position();
    transform().SetPosition({p.x, p.y, p.y * zScale});
}

}  // namespace devour
