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

// The Catmull-Rom point at t on a span, from its terms in the order the sum was always taken.
// Inlined: every path tween's frame asks for one.
[[gnu::always_inline]] inline Vector3 TweenPath::PointOn(size_t span, float t) const {
    const Vector3* c = &terms_[span * 4];
    const float t2 = t * t, t3 = t2 * t;
    return (c[0] + c[1] * t + c[2] * t2 + c[3] * t3) * 0.5f;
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

Vector3 TweenPath::At(float k) const {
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
    size_t span = static_cast<size_t>(u);
    if (span >= n - 1) span = n - 2;
    const float t = std::clamp(u - static_cast<float>(span), 0.0f, 1.0f);
    Vector3 p = PointOn(span, t);
    if (options_.mode == PathMode::Flat) p.z = first_.z;
    return p;
}

}  // namespace devour
