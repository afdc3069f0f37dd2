#include "runtime/render/TrailRenderer.h"

#include <algorithm>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"

namespace devour {

TrailRenderer::TrailRenderer(int capacity) : ring_(static_cast<size_t>(std::max(capacity, 2))) {}

void TrailRenderer::Clear() {
    head_ = 0;
    count_ = 0;
}

const TrailPoint& TrailRenderer::point(int i) const {
    return ring_[static_cast<size_t>((head_ + i) % static_cast<int>(ring_.size()))];
}

double TrailRenderer::now() const {
    return engine().time().time;
}

void TrailRenderer::Push(Vector3 p) {
    const int cap = static_cast<int>(ring_.size());
    if (count_ == cap) {
        head_ = (head_ + 1) % cap;
        --count_;
    }
    ring_[static_cast<size_t>((head_ + count_) % cap)] = {p, now()};
    ++count_;
}

void TrailRenderer::OnEnabled() {
    Clear();
}

void TrailRenderer::OnAfterFrame() {
    const double t = now();
    while (count_ > 0 && t - point(0).birth > time) {
        head_ = (head_ + 1) % static_cast<int>(ring_.size());
        --count_;
    }
    if (!emitting) return;
    const Vector3 p = transform().position();
    if (count_ == 0) {
        Push(p);
        return;
    }
    // The newest point follows the object; a new one starts once it has moved far enough.
    TrailPoint& last =
        ring_[static_cast<size_t>((head_ + count_ - 1) % static_cast<int>(ring_.size()))];
    const Vector3 prev = count_ >= 2 ? point(count_ - 2).position : last.position;
    if (count_ >= 2 && Vector3::Distance(prev, p) < minVertexDistance) {
        last.position = p;
        last.birth = t;
    } else {
        Push(p);
    }
}

}  // namespace devour
