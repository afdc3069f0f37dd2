/*
 * Collects quads and raw triangles and sends them to the backend in few draw calls. Vertices and
 * indices are stored in the order they come; a group marks a stretch of indices, and each group
 * belongs to a run, which is one texture and at most one draw call. Quad may put its group into an
 * earlier run when nothing drawn since lies in its way. Flush sorts the groups by run, draws them
 * and empties the batch. Begin must come first, since it sets the backend and the stats the others
 * write to.
 */
#include "runtime/render/QuadBatch.h"

#include <algorithm>
#include <limits>

namespace devour {

namespace {

// How far back a quad looks for a run of its texture: the UI alternates between a few.
constexpr int kLookBack = 8;

}  // namespace

// Clearing keeps this room, so batches within it allocate nothing. The vertices and indices each
// suffice for 4096 quads, at 4 and 6 apiece.
QuadBatch::QuadBatch() {
    vertices_.reserve(16384);
    indices_.reserve(24576);
    runs_.reserve(1024);
    groups_.reserve(8192);
    groupOrder_.reserve(8192);
    runVertices_.reserve(16384);
    runIndices_.reserve(24576);
}

// Only pointers are kept, so both objects must outlive their use here. Whatever was not flushed is
// dropped.
void QuadBatch::Begin(RenderBackend& backend, RenderStats& stats) {
    backend_ = &backend;
    stats_ = &stats;
    Clear();
}

void QuadBatch::Clear() {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    groups_.clear();
}

// Searches from the newest run back, at most 8 runs. The texture is compared before the box
// because a quad joining a run is drawn after what that run already holds, so overlap with it does
// no harm; only the runs passed over must not meet the quad. Returns -1 when a new run is needed.
int QuadBatch::RunFor(int texture, const Box& box) const {
    const int last = static_cast<int>(runs_.size()) - 1;
    for (int r = last; r >= 0 && r > last - kLookBack; --r) {
        if (runs_[static_cast<size_t>(r)].texture == texture) return r;
        // Drawn after that run, this one would cover the quad where it lies under it.
        if (runs_[static_cast<size_t>(r)].box.Meets(box)) return -1;
    }
    return -1;
}

void QuadBatch::Flush() {
    // Groups by run, keeping their order within a run.
    int start = 0;
    // A counting sort: runs with 2, 1 and 3 groups start at 0, 2 and 3, and after the next loop
    // hold their ends 2, 3 and 6.
    for (Run& run : runs_) {
        const int count = run.groups;
        run.groups = start;  // where its groups start, then (counted up) where they end
        start += count;
    }
    groupOrder_.resize(groups_.size());
    for (size_t g = 0; g < groups_.size(); ++g)
        groupOrder_[static_cast<size_t>(runs_[static_cast<size_t>(groups_[g].run)].groups++)] =
            static_cast<int>(g);
    size_t next = 0;
    for (const Run& run : runs_) {
        const size_t begin = next, end = static_cast<size_t>(run.groups);
        next = end;
        // UseTexture can open a run that never receives an index.
        if (begin == end) continue;
        const Group& first = groups_[static_cast<size_t>(groupOrder_[begin])];
        const Group& last = groups_[static_cast<size_t>(groupOrder_[end - 1])];
        const int texture = run.texture < 0 ? 0 : run.texture;
        // Group numbers rise within a run, so last minus first equals the count minus one only
        // without gaps: 4, 5, 6 gives 2 = 3 - 1.
        if (static_cast<size_t>(groupOrder_[end - 1] - groupOrder_[begin]) == end - begin - 1) {
            // Groups that came one after another: their vertices and indices lie together
            // already, and the indices only need to count from the run's first vertex.
            const int indexCount = last.first + last.count - first.first;
            int* indices = indices_.data() + first.first;
            // Changed in place, which is fine because the batch is cleared at the end of Flush.
            for (int k = 0; k < indexCount; ++k) indices[k] -= first.lowest;
            backend_->DrawTriangles(texture, vertices_.data() + first.lowest,
                                    last.highest - first.lowest + 1, indices, indexCount);
            ++stats_->drawCalls;
            continue;
        }
        runVertices_.clear();
        runIndices_.clear();
        for (size_t k = begin; k < end; ++k) {
            const Group& g = groups_[static_cast<size_t>(groupOrder_[k])];
            // Moves the group's indices to where its vertices land: with 12 vertices copied and
            // `lowest` 40, `base` is -28 and index 41 becomes 13.
            const int base = static_cast<int>(runVertices_.size()) - g.lowest;
            runVertices_.insert(runVertices_.end(), vertices_.begin() + g.lowest,
                                vertices_.begin() + g.highest + 1);
            for (int i = g.first; i < g.first + g.count; ++i)
                runIndices_.push_back(indices_[static_cast<size_t>(i)] + base);
        }
        backend_->DrawTriangles(texture, runVertices_.data(), static_cast<int>(runVertices_.size()),
                                runIndices_.data(), static_cast<int>(runIndices_.size()));
        ++stats_->drawCalls;
    }
    Clear();
}

// The extent of raw triangles is not known here, hence the unlimited box. Later quads of the same
// texture can still join this run, as RunFor compares textures first.
void QuadBatch::UseTexture(int texture) {
    constexpr float kFar = std::numeric_limits<float>::max();
    const Box everywhere{-kFar, -kFar, kFar, kFar};
    if (runs_.empty() || runs_.back().texture != texture)
        runs_.push_back({.texture = texture, .box = everywhere, .groups = 0});
    runs_.back().box = everywhere;  // raw triangles: a wall nothing moves across
}

void QuadBatch::AddIndex(int i) {
    if (runs_.empty()) UseTexture(0);
    const int at = static_cast<int>(indices_.size());
    indices_.push_back(i);
    // A Quad in between may have put its group into another run, so the last group can only be
    // extended if it belongs to the newest one.
    if (groups_.empty() || groups_.back().run != static_cast<int>(runs_.size()) - 1 ||
        groups_.back().first + groups_.back().count != at) {
        // Starts with a count of 0, as the shared lines below count this index too.
        groups_.push_back({static_cast<int>(runs_.size()) - 1, at, 0, i, i});
        ++runs_.back().groups;
    }
    Group& g = groups_.back();
    ++g.count;
    g.lowest = std::min(g.lowest, i);
    g.highest = std::max(g.highest, i);
}

void QuadBatch::Quad(int texture, const Affine& m, float x0, float y0, float x1, float y1,
                     UvRect uv, Color c) {
    // Invisible quads are left out entirely and do not count in the stats.
    if (c.a <= 0) return;
    const int base = static_cast<int>(vertices_.size());
    const uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
    auto put = [&](float x, float y, float u, float v) {
        const Vector3 p = m.Apply({x, y, 0});
        vertices_.push_back({p.x, p.y, r, g, b, a, u, v});
    };
    // Corners go round from (x0, y0), the end of the quad that takes the picture's bottom edge.
    put(x0, y0, uv.u0, uv.vBottom);
    put(x1, y0, uv.u1, uv.vBottom);
    put(x1, y1, uv.u1, uv.vTop);
    put(x0, y1, uv.u0, uv.vTop);
    // A pixel of margin: what lies next to a quad may still share an edge pixel with it.
    Box box{vertices_[static_cast<size_t>(base)].x, vertices_[static_cast<size_t>(base)].y,
            vertices_[static_cast<size_t>(base)].x, vertices_[static_cast<size_t>(base)].y};
    // Taken from the transformed corners, since a rotated or mirrored quad need not have its
    // smallest values at the first one.
    for (int k = 1; k < 4; ++k) {
        const RenderVertex& v = vertices_[static_cast<size_t>(base + k)];
        box = {std::min(box.x0, v.x), std::min(box.y0, v.y), std::max(box.x1, v.x),
               std::max(box.y1, v.y)};
    }
    box = {box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1};
    int run = RunFor(texture, box);
    if (run < 0) {
        runs_.push_back({.texture = texture, .box = box, .groups = 0});
        run = static_cast<int>(runs_.size()) - 1;
    } else {
        Box& joined = runs_[static_cast<size_t>(run)].box;
        // The run's box must cover all its quads, or a later quad could be moved beneath one of
        // them.
        joined = {std::min(joined.x0, box.x0), std::min(joined.y0, box.y0),
                  std::max(joined.x1, box.x1), std::max(joined.y1, box.y1)};
    }
    groups_.push_back({run, static_cast<int>(indices_.size()), 6, base, base + 3});
    ++runs_[static_cast<size_t>(run)].groups;
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    ++stats_->quads;
}

}  // namespace devour
