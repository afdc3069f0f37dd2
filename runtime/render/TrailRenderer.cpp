/*
 * Records the object's position after each frame in a ring and draws the points as a strip of
 * joined quads. OnAfterFrame first drops expired points from the oldest end, then moves or adds
 * the newest one. Draw gives each point a left and a right vertex, with width and colour taken
 * from its age.
 */
#include "runtime/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/render/Painter.h"

namespace devour {

TrailRenderer::TrailRenderer(int capacity) : capacity_(std::clamp(capacity, 2, kMaxPoints)) {}

void TrailRenderer::Clear() {
    head_ = 0;
    count_ = 0;
}

const TrailPoint& TrailRenderer::point(int i) const {
    return ring_[static_cast<size_t>((head_ + i) % capacity_)];
}

double TrailRenderer::now() const {
    return engine().time().time;
}

void TrailRenderer::Push(Vector3 p) {
    const int cap = capacity_;
    // A full ring gives up its oldest point. With capacity 4 and head_ 3, head_ becomes 0 and the
    // new point lands in slot (0 + 3) % 4 = 3, the one just freed.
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
    // Points lie in order of birth, so the loop can stop at the first one still alive.
    while (count_ > 0 && t - point(0).birth > time) {
        head_ = (head_ + 1) % capacity_;
        --count_;
    }
    if (!emitting) return;
    const Vector3 p = transform().position();
    if (count_ == 0) {
        Push(p);
        return;
    }
    // The newest point follows the object; a new one starts once it has moved far enough.
    TrailPoint& last = ring_[static_cast<size_t>((head_ + count_ - 1) % capacity_)];
    // Distance is measured from the second newest point, since the newest moves with the object.
    // With a minimum of 0.05 and points at 0 and 0.02, reaching 0.04 moves the newest point there,
    // and reaching 0.06 adds a third.
    const Vector3 prev = count_ >= 2 ? point(count_ - 2).position : last.position;
    if (count_ >= 2 && Vector3::Distance(prev, p) < minVertexDistance) {
        last.position = p;
        last.birth = t;
    } else {
        Push(p);
    }
}

void TrailRenderer::Draw(Painter& painter) {
    const int n = pointCount();
    if (n < 2) return;
    int texture = 0;
    UvRect uv;
    const SpriteInfo* info = sprite_.Resolve(engine());
    if (!sprite().empty() && !painter.SpriteTexture(info, texture, uv)) {
        texture = painter.Missing(sprite());
        uv = {};
    }
    QuadBatch& batch = painter.batch();
    batch.UseTexture(texture);
    const Affine& worldToOut = painter.worldToOut();
    const double t = now();
    const int base = batch.vertexCount();
    for (int i = 0; i < n; ++i) {
        const Vector3 p = point(i).position;
        // The direction at a point runs between its two neighbours; at either end the point stands
        // in for the missing one.
        const Vector3 prev = point(i > 0 ? i - 1 : 0).position;
        const Vector3 next = point(i < n - 1 ? i + 1 : n - 1).position;
        float dx = next.x - prev.x, dy = next.y - prev.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        // Coinciding neighbours give no direction, and dividing by their distance could yield NaN,
        // so the x axis is used.
        if (len > 1e-6f) {
            dx /= len;
            dy /= len;
        } else {
            dx = 1;
            dy = 0;
        }
        const float age =
            time > 0 ? std::clamp(static_cast<float>((t - point(i).birth) / time), 0.0f, 1.0f)
                     : 0.0f;
        // With time 0.5 and widths 0.3 to 0, a point 0.25 seconds old has age 0.5 and half width
        // 0.075.
        const float half = (startWidth + (endWidth - startWidth) * age) * 0.5f;
        const Color c = Color::Lerp(startColor, endColor, age);
        const uint8_t r = QuadBatch::Byte(c.r), g = QuadBatch::Byte(c.g), b = QuadBatch::Byte(c.b),
                      a = QuadBatch::Byte(c.a);
        const float u =
            uv.u0 + (uv.u1 - uv.u0) * (static_cast<float>(i) / static_cast<float>(n - 1));
        const Vector3 left = worldToOut.Apply({p.x - dy * half, p.y + dx * half, 0});
        const Vector3 right = worldToOut.Apply({p.x + dy * half, p.y - dx * half, 0});
        batch.AddVertex({left.x, left.y, r, g, b, a, u, uv.vTop});
        batch.AddVertex({right.x, right.y, r, g, b, a, u, uv.vBottom});
    }
    for (int i = 0; i + 1 < n; ++i) {
        const int k = base + i * 2;
        // Two triangles share the diagonal from this point's left vertex (k) to the next point's
        // right vertex (k + 3).
        for (int j : {k, k + 1, k + 3, k, k + 3, k + 2}) batch.AddIndex(j);
        batch.CountQuad();
    }
}

void TrailRenderer::WantSprites(Painter& painter) {
    painter.Want(sprite_.Resolve(engine()), pointCount() >= 2);
}

}  // namespace devour
