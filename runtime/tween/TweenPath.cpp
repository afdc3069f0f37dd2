#include "runtime/tween/TweenPath.h"

#include <algorithm>

namespace devour {

namespace {

Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

}  // namespace

void TweenPath::Clear() {
    points_.clear();
    lengths_.clear();
    hint_ = 0;
}

// Samples the curve `resolution` times per span and keeps the running arc length.
void TweenPath::Reserve(size_t points, int resolution) {
    points_.reserve(points);
    if (points > 1)
        lengths_.reserve((points - 1) * static_cast<size_t>(std::max(resolution, 1)) + 1);
}

bool TweenPath::Holds(size_t points, int resolution) const {
    return points_.capacity() >= points &&
           (points < 2 ||
            lengths_.capacity() >= (points - 1) * static_cast<size_t>(std::max(resolution, 1)) + 1);
}

void TweenPath::Assign(std::span<const Vector3> points, PathOptions options) {
    options_ = options;
    if (options_.resolution < 1) options_.resolution = 1;
    points_.assign(points.begin(), points.end());
    lengths_.clear();
    hint_ = 0;
    const size_t n = points_.size();
    if (n < 2) return;
    const int res = options_.resolution;
    const size_t spans = n - 1;
    lengths_.reserve(spans * static_cast<size_t>(res) + 1);
    lengths_.push_back(0);
    Vector3 prev = points_[0];
    float total = 0;
    for (size_t s = 0; s < spans; ++s) {
        const Vector3 p0 = s == 0 ? points_[0] * 2 - points_[1] : points_[s - 1];
        const Vector3 p3 = s + 2 < n ? points_[s + 2] : points_[n - 1] * 2 - points_[n - 2];
        for (int j = 1; j <= res; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(res);
            const Vector3 p = CatmullRom(p0, points_[s], points_[s + 1], p3, t);
            total += Vector3::Distance(prev, p);
            lengths_.push_back(total);
            prev = p;
        }
    }
}

Vector3 TweenPath::At(float k) const {
    const size_t n = points_.size();
    if (n < 2 || lengths_.size() < 2) return points_[0];
    if (k <= 0) return points_[0];
    if (k >= 1) return points_[n - 1];
    const float total = lengths_.back();
    const int res = options_.resolution;
    float u;  // curve parameter: span index plus the fraction within it
    if (total <= 0) {
        u = k * static_cast<float>(n - 1);
    } else {
        const float s = k * total;
        size_t j = lengths_.size();
        for (size_t h = hint_ > 0 ? hint_ - 1 : 0; h <= hint_ + 1 && h + 1 < lengths_.size(); ++h)
            if (lengths_[h] <= s && s < lengths_[h + 1]) {
                j = h;
                break;
            }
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
    size_t span = static_cast<size_t>(u);
    if (span >= n - 1) span = n - 2;
    const float t = std::clamp(u - static_cast<float>(span), 0.0f, 1.0f);
    const Vector3 p0 = span == 0 ? points_[0] * 2 - points_[1] : points_[span - 1];
    const Vector3 p3 = span + 2 < n ? points_[span + 2] : points_[n - 1] * 2 - points_[n - 2];
    Vector3 p = CatmullRom(p0, points_[span], points_[span + 1], p3, t);
    if (options_.mode == PathMode::Flat) p.z = points_[0].z;
    return p;
}

}  // namespace devour
