#include "runtime/render/QuadBatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace devour {
namespace {

// Keeps each draw call's texture and the quads it drew, by their first vertex.
class CallLog : public RenderBackend {
  public:
    struct Call {
        int texture;
        std::vector<float> quadXs;  // the left edge of each quad, in the order drawn
    };
    ViewportRect viewport() const override { return {0, 0, 1000, 1000}; }
    TextureInfo LoadTexture(std::span<const unsigned char>, std::string&) override { return {}; }
    TextureInfo CreateTexture(int, int, const uint8_t*) override { return {}; }
    TextureInfo RenderText(std::string_view, const TextStyle&) override { return {}; }
    void DestroyTexture(int) override {}
    void BeginFrame(Color) override {}
    void DrawTriangles(int texture, const RenderVertex* v, int vertexCount, const int* indices,
                       int indexCount) override {
        Call call{texture, {}};
        for (int i = 0; i < indexCount; ++i) {
            EXPECT_GE(indices[i], 0);
            EXPECT_LT(indices[i], vertexCount);  // each call names its own vertices
        }
        for (int i = 0; i + 6 <= indexCount; i += 6) call.quadXs.push_back(v[indices[i]].x);
        calls.push_back(call);
    }
    void EndFrame() override {}
    std::vector<Call> calls;
};

// One thing drawn: a square of `texture` with its left edge at x (10 wide, at y 0), or a trail
// of `texture` (trail true) there.
struct Item {
    int texture;
    float x;
    bool trail = false;
};

TEST(QuadBatchTest, QuadsJoinAnEarlierRunOfTheirTextureOnlyWhereNothingSinceCoversThem) {
    struct Case {
        const char* what;
        std::vector<Item> items;
        std::vector<CallLog::Call> calls;
    };
    const Case cases[] = {
        {"one texture, one call", {{1, 0}, {1, 100}}, {{1, {0, 100}}}},
        // Buttons and their labels: each label lies on its button, the next button elsewhere.
        {"art and labels alternating",
         {{1, 0}, {2, 0}, {1, 100}, {3, 100}, {1, 200}, {4, 200}},
         {{1, {0, 100, 200}}, {2, {0}}, {3, {100}}, {4, {200}}}},
        {"what overlaps keeps its order", {{1, 0}, {2, 5}, {1, 8}}, {{1, {0}}, {2, {5}}, {1, {8}}}},
        // Pixels next to each other may share an edge: kept in order too.
        {"touching counts as covering",
         {{1, 0}, {2, 10}, {1, 20}},
         {{1, {0}}, {2, {10}}, {1, {20}}}},
        {"apart by more than a pixel", {{1, 0}, {2, 15}, {1, 30}}, {{1, {0, 30}}, {2, {15}}}},
        {"a trail is a wall", {{1, 0}, {2, 300, true}, {1, 100}}, {{1, {0}}, {2, {}}, {1, {100}}}},
        {"a run behind a covering one stays out of reach",
         {{1, 0}, {2, 100}, {3, 100}, {1, 100}},
         {{1, {0}}, {2, {100}}, {3, {100}}, {1, {100}}}},
    };
    for (const Case& c : cases) {
        CallLog backend;
        RenderStats stats;
        QuadBatch batch;
        batch.Begin(backend, stats);
        for (const Item& item : c.items) {
            if (!item.trail) {
                batch.Quad(item.texture, Affine{}, item.x, 0, item.x + 10, 10, {}, {1, 1, 1, 1});
                continue;
            }
            batch.UseTexture(item.texture);
            const int base = batch.vertexCount();
            for (float y : {0.0f, 10.0f})
                for (float x : {item.x, item.x + 10})
                    batch.AddVertex({x, y, 255, 255, 255, 255, 0, 0});
            for (int k : {0, 1, 3, 0, 3, 2}) batch.AddIndex(base + k);
        }
        batch.Flush();
        ASSERT_EQ(backend.calls.size(), c.calls.size()) << c.what;
        for (size_t i = 0; i < c.calls.size(); ++i) {
            EXPECT_EQ(backend.calls[i].texture, c.calls[i].texture) << c.what << " call " << i;
            if (c.calls[i].quadXs.empty()) continue;  // a trail's vertices come in its own order
            EXPECT_EQ(backend.calls[i].quadXs, c.calls[i].quadXs) << c.what << " call " << i;
        }
        EXPECT_EQ(stats.drawCalls, static_cast<int>(c.calls.size())) << c.what;
    }
}

}  // namespace
}  // namespace devour
