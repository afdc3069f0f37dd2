#pragma once
// A box used for contact tests. The game tests overlaps itself (Bounds().Intersects), so the
// collider only answers where its box is in the world.
#include "runtime/Component.h"
#include "runtime/Vector3.h"
#include "runtime/physics/Bounds.h"

namespace devour {

class BoxCollider2D : public Component {
  public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vector2 size_, Vector2 offset_ = {}) : size(size_), offset(offset_) {}

    Vector2 size{1, 1};
    Vector2 offset{0, 0};
    bool isTrigger = false;

    // World box from the object's position and lossy scale (rotation ignored); z extent 0.
    devour::Bounds Bounds() const;
};

}  // namespace devour
