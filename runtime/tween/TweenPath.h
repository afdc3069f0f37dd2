#pragma once
// A Catmull-Rom curve through a list of points, walked at even speed: progress 0..1 along a path
// tween is progress along the curve's length.
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/Vector3.h"

namespace devour {

enum class PathMode : uint8_t {
    Full3D,  // x, y and z follow the curve
    Flat,    // x and y follow the curve; z stays at the first point's depth
};

struct PathOptions {
    int resolution = 10;  // samples per span between two points, for even speed along the curve
    PathMode mode = PathMode::Full3D;
};

class TweenPath {
  public:
    // Takes the points (the first is where it starts) and measures the curve.
    void Assign(std::span<const Vector3> points, PathOptions options);
    // Forgets the points, keeping their room.
    void Clear();
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The point at fraction `k` of the curve's length (the ends outside 0..1). Needs a point.
    Vector3 At(float k) const;

  private:
    Vector3 PointOn(size_t span, float t) const;

    size_t count_ = 0;
    Vector3 first_, last_;
    // Per span between two points, the curve's four terms (by 1, t, t^2, t^3; times 2), which
    // depend on the points only: worked out once, a lookup multiplies and adds.
    std::vector<Vector3> terms_;
    std::vector<float> lengths_;  // arc length at every sample
    PathOptions options_;
    // The sample the last lookup fell in: a moving tween asks about the same or the next one.
    mutable size_t hint_ = 0;
};

}  // namespace devour
