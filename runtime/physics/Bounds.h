#pragma once
// An axis-aligned box in world space: centre and half-extents.
#include "runtime/Vector3.h"

namespace devour {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis

    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr Vector3 size() const { return extents * 2; }
    // Overlap in x and y (the game is 2D; depth is ignored). Touching edges count.
    constexpr bool Intersects(const Bounds& o) const {
        return min().x <= o.max().x && max().x >= o.min().x && min().y <= o.max().y &&
               max().y >= o.min().y;
    }
    constexpr bool Contains(Vector3 p) const {
        return p.x >= min().x && p.x <= max().x && p.y >= min().y && p.y <= max().y;
    }
};

}  // namespace devour
