#include "runtime/render/QuadBatch.h"

namespace devour {

QuadBatch::QuadBatch() {
    vertices_.reserve(16384);
    indices_.reserve(24576);
}

void QuadBatch::Begin(RenderBackend& backend, RenderStats& stats) {
    backend_ = &backend;
    stats_ = &stats;
    vertices_.clear();
    indices_.clear();
    texture_ = -1;
}

void QuadBatch::Flush() {
    if (!indices_.empty()) {
        backend_->DrawTriangles(texture_ < 0 ? 0 : texture_, vertices_.data(),
                                static_cast<int>(vertices_.size()), indices_.data(),
                                static_cast<int>(indices_.size()));
        ++stats_->drawCalls;
    }
    vertices_.clear();
    indices_.clear();
    texture_ = -1;
}

void QuadBatch::UseTexture(int texture) {
    if (texture_ != texture && !indices_.empty()) Flush();
    texture_ = texture;
}

void QuadBatch::Quad(int texture, const Affine& m, float x0, float y0, float x1, float y1,
                     UvRect uv, Color c) {
    if (c.a <= 0) return;
    UseTexture(texture);
    const int base = static_cast<int>(vertices_.size());
    const uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
    auto put = [&](float x, float y, float u, float v) {
        const Vector3 p = m.Apply({x, y, 0});
        vertices_.push_back({p.x, p.y, r, g, b, a, u, v});
    };
    put(x0, y0, uv.u0, uv.vBottom);
    put(x1, y0, uv.u1, uv.vBottom);
    put(x1, y1, uv.u1, uv.vTop);
    put(x0, y1, uv.u0, uv.vTop);
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    ++stats_->quads;
}

}  // namespace devour
