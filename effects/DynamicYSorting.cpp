/*
 * Keeps a sprite's draw order in step with its object's height, setting it at creation and again
 * after frames in which the height has changed.
 */
#include "effects/DynamicYSorting.h"

#include <cmath>

#include "runtime/SceneObject.h"
#include "runtime/render/SpriteRenderer.h"

namespace devour {

void DynamicYSorting::OnCreated() {
    targetRenderer = object().GetComponent<SpriteRenderer>();
    UpdateSortingOrder();
    lastY_ = transform().position().y;
}

void DynamicYSorting::OnAfterFrame() {
    const float y = transform().position().y;
    // lastY_ is stored only together with a new order, so slow drift adds up until it passes
    // 0.001.
    if (std::fabs(y - lastY_) > 0.001f) {
        UpdateSortingOrder();
        lastY_ = y;
    }
}

void DynamicYSorting::UpdateSortingOrder() {
    if (!targetRenderer) return;
    const float v = transform().position().y * static_cast<float>(scaleFactor);
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    targetRenderer->sortingOrder = static_cast<int>(std::nearbyint(v));
}

}  // namespace devour
