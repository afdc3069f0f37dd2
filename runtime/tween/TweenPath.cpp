/*
 * Turns a list of points into one cubic per span and a table of running arc lengths. Assign builds
 * the cubics first, since measuring evaluates them through PointOn, and At later turns a fraction
 * of the length back into a span and t. Clear and Assign empty the vectors but keep their
 * capacity, so a reused path need not allocate.
 */
#include "runtime/tween/TweenPath.h"

#include <algorithm>

namespace devour {

void TweenPath::Clear() {
    count_ = 0;
    first_ = last_ = {};
    terms_.clear();
    lengths_.clear();
    hint_ = 0;
}

// Samples the curve `resolution` times per span and keeps the running arc length.
void TweenPath::Reserve(size_t points, int resolution) {
    if (points < 2) return;
    terms_.reserve((points - 1) * 4);
    lengths_.reserve((points - 1) * static_cast<size_t>(std::max(resolution, 1)) + 1);
}

bool TweenPath::Holds(size_t points, int resolution) const {
    return points < 2 ||
           (terms_.capacity() >= (points - 1) * 4 &&
            lengths_.capacity() >= (points - 1) * static_cast<size_t>(std::max(resolution, 1)) + 1);
}

void TweenPath::Assign(std::span<const Vector3> points, PathOptions options) {
    options_ = options;
    // Both the sampling step below and the lookup in At divide by the resolution.
    if (options_.resolution < 1) options_.resolution = 1;
    const size_t n = points.size();
    count_ = n;
    first_ = n > 0 ? points[0] : Vector3{};
    last_ = n > 0 ? points[n - 1] : Vector3{};
    terms_.clear();
    lengths_.clear();
    hint_ = 0;
    if (n < 2) return;
    const size_t spans = n - 1;
    terms_.reserve(spans * 4);
    for (size_t s = 0; s < spans; ++s) {
        // An end span lacks an outer neighbour, so one is mirrored: x values 0 and 10 give -10.
        const Vector3 p0 = s == 0 ? points[0] * 2 - points[1] : points[s - 1];
        const Vector3 p1 = points[s], p2 = points[s + 1];
        const Vector3 p3 = s + 2 < n ? points[s + 2] : points[n - 1] * 2 - points[n - 2];
        terms_.push_back(p1 * 2);
        terms_.push_back(p2 - p0);
        terms_.push_back(p0 * 2 - p1 * 5 + p2 * 4 - p3);
        terms_.push_back(p1 * 3 - p0 - p2 * 3 + p3);
    }
    const int res = options_.resolution;
    lengths_.reserve(spans * static_cast<size_t>(res) + 1);
    // The leading zero makes entry j the length at parameter j / res: with res 10, entry 13 is
    // span 1, t 0.3.
    lengths_.push_back(0);
    Vector3 prev = points[0];
    float total = 0;
    for (size_t s = 0; s < spans; ++s) {
        for (int j = 1; j <= res; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(res);
            const Vector3 p = PointOn(s, t);
            total += Vector3::Distance(prev, p);
            lengths_.push_back(total);
            prev = p;
        }
    }
}

}  // namespace devour
