#pragma once
// Gathers the frame's triangles by texture and sends each run of one texture as one draw call.
#include <cstdint>
#include <vector>

#include "runtime/Transform.h"
#include "runtime/Vector3.h"
#include "runtime/render/RenderBackend.h"

namespace devour {

struct RenderStats {
    int drawCalls = 0;
    int quads = 0;
    int textTextures = 0;  // label texts in the cache
};

// Texture coordinates of a quad: v runs down the texture.
struct UvRect {
    float u0 = 0, vTop = 0, u1 = 1, vBottom = 1;
};

class QuadBatch {
  public:
    QuadBatch();

    // Starts a frame drawn through `backend`, counted in `stats`.
    void Begin(RenderBackend& backend, RenderStats& stats);
    // Sends what is gathered (if anything) as one draw call.
    void Flush();
    // Continues the batch when it uses `texture` already; flushes it otherwise.
    void UseTexture(int texture);
    // A quad of local corners (x0, y0)-(x1, y1), y up, mapped by `m` into output pixels.
    void Quad(int texture, const Affine& m, float x0, float y0, float x1, float y1, UvRect uv,
              Color c);

    // Raw triangles for shapes other than quads (trails), after UseTexture.
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    void AddVertex(const RenderVertex& v) { vertices_.push_back(v); }
    void AddIndex(int i) { indices_.push_back(i); }
    void CountQuad() { ++stats_->quads; }

    // A colour channel as the vertex byte.
    static uint8_t Byte(float v) {
        const float c = v < 0 ? 0 : v > 1 ? 1 : v;
        return static_cast<uint8_t>(c * 255.0f + 0.5f);
    }

  private:
    RenderBackend* backend_ = nullptr;
    RenderStats* stats_ = nullptr;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
    int texture_ = -1;
};

}  // namespace devour
