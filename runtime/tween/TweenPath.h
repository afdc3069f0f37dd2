#pragma once
// A Catmull-Rom curve through a list of points, walked at even speed: progress 0..1 along a path
// tween is progress along the curve's length.
#include <algorithm>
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
    // Room for `points` points at `resolution` samples a span, so Assign takes no heap.
    void Reserve(size_t points, int resolution);
    // Whether it holds room for `points` points at `resolution`.
    bool Holds(size_t points, int resolution) const;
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

// The Catmull-Rom point at t on a span, from its terms in the order the sum was always taken.
inline Vector3 TweenPath::PointOn(size_t span, float t) const {
    const Vector3* c = &terms_[span * 4];
    const float t2 = t * t, t3 = t2 * t;
    return (c[0] + c[1] * t + c[2] * t2 + c[3] * t3) * 0.5f;
}

// Inline: every path tween's frame asks for a point, from the tween lanes' loop.
inline Vector3 TweenPath::At(float k) const {
    const size_t n = count_;
    if (n < 2 || lengths_.size() < 2) return first_;
    if (k <= 0) return first_;
    if (k >= 1) return last_;
    const float total = lengths_.back();
    const int res = options_.resolution;
    float u;  // curve parameter: span index plus the fraction within it
    if (total <= 0) {
        u = k * static_cast<float>(n - 1);
    } else {
        const float s = k * total;
        // The sample holding s: the last one's, the next or the one before (the sample
        // intervals do not overlap, so the order of the guesses changes nothing), else a search.
        const float* at = lengths_.data();
        const size_t samples = lengths_.size() - 1;
        auto holds = [at, s](size_t h) { return at[h] <= s && s < at[h + 1]; };
        size_t j = lengths_.size();
        if (hint_ < samples && holds(hint_))
            j = hint_;
        else if (hint_ + 1 < samples && holds(hint_ + 1))
            j = hint_ + 1;
        else if (hint_ > 0 && hint_ - 1 < samples && holds(hint_ - 1))
            j = hint_ - 1;
        if (j == lengths_.size()) {
            const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), s);
            j = it == lengths_.begin() ? 0 : static_cast<size_t>(it - lengths_.begin()) - 1;
            if (j >= lengths_.size() - 1) j = lengths_.size() - 2;
        }
        hint_ = j;
        const float seg = lengths_[j + 1] - lengths_[j];
        const float f = seg > 0 ? (s - lengths_[j]) / seg : 0;
        u = (static_cast<float>(j) + f) / static_cast<float>(res);
    }
    // u is in [0, spans] here: a conversion through int gives the same whole number, cheaper.
    auto span = static_cast<size_t>(static_cast<int>(u));
    if (span >= n - 1) span = n - 2;
    const float t = std::clamp(u - static_cast<float>(span), 0.0f, 1.0f);
    Vector3 p = PointOn(span, t);
    if (options_.mode == PathMode::Flat) p.z = first_.z;
    return p;
}

}  // namespace devour
