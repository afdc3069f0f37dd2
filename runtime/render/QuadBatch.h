#pragma once
// Gathers the frame's triangles by texture and sends each run of one texture as one draw call.
//
// A quad whose texture is that of an earlier run joins that run when nothing drawn since covers
// any pixel of it: the UI's art and its labels alternate textures, and each change of texture
// costs a software driver tens of kilobytes of state per frame. Quads that overlap keep their
// order. Raw triangles (trails) are a wall nothing moves across.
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
    // Sends what is gathered, one draw call a run.
    void Flush();
    // Starts the raw triangles that follow in a run of `texture` drawn after all before them.
    void UseTexture(int texture);
    // A quad of local corners (x0, y0)-(x1, y1), y up, mapped by `m` into output pixels.
    void Quad(int texture, const Affine& m, float x0, float y0, float x1, float y1, UvRect uv,
              Color c);

    // Raw triangles for shapes other than quads (trails), after UseTexture.
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    void AddVertex(const RenderVertex& v) { vertices_.push_back(v); }
    void AddIndex(int i);
    void CountQuad() { ++stats_->quads; }

    // A colour channel as the vertex byte.
    static uint8_t Byte(float v) {
        const float c = v < 0 ? 0 : v > 1 ? 1 : v;
        return static_cast<uint8_t>(c * 255.0f + 0.5f);
    }

  private:
    // Output pixels a run's quads cover, bounds included.
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Meets(const Box& o) const {
            return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
        }
    };
    struct Run {
        int texture = 0;
        Box box;
        int groups = 0;  // how many; in Flush, where they end in groupOrder_
    };
    // A quad's or a trail's triangles, in the order they came: indices [first, first + count)
    // into indices_, naming vertices [lowest, highest] of vertices_.
    struct Group {
        int run = 0;
        int first = 0, count = 0;
        int lowest = 0, highest = 0;
    };
    // The run a quad of `texture` covering `box` joins: the last one when it has the texture,
    // else an earlier one with it when no run since meets the box; -1: a new run.
    int RunFor(int texture, const Box& box) const;
    void Clear();

    RenderBackend* backend_ = nullptr;
    RenderStats* stats_ = nullptr;
    std::vector<RenderVertex> vertices_;  // in the order they came
    std::vector<int> indices_;
    std::vector<Run> runs_;
    std::vector<Group> groups_;
    // Flush lays each run's vertices and indices out here, in run order.
    std::vector<int> groupOrder_;
    std::vector<RenderVertex> runVertices_;
    std::vector<int> runIndices_;
};

}  // namespace devour
