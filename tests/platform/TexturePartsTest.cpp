// Textures made of parts (atlas sheets, cropped pages): every part's pixels land where placed,
// clipped to the texture, and its frame is transparent wherever no other part lies, both when the
// device fills the texture part by part (SDL) and when the parts are composed in memory first.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "platform/sdl/SdlSurfaceTarget.h"
#include "runtime/Log.h"
#include "runtime/render/RenderBackend.h"

using namespace devour;

namespace {

struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// Keeps the pixels of the one texture made through it (the composing path of the base class).
class ComposingBackend : public RenderBackend {
  public:
    ViewportRect viewport() const override { return {0, 0, 64, 64}; }
    TextureInfo LoadTexture(std::span<const unsigned char>, std::string&) override { return {}; }
    TextureInfo CreateTexture(int w, int h, const uint8_t* rgba) override {
        width = w;
        pixels.assign(rgba, rgba + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        return {1, w, h};
    }
    TextureInfo RenderText(std::string_view, const TextStyle&) override { return {}; }
    void DestroyTexture(int) override {}
    void BeginFrame(Color) override {}
    void DrawTriangles(int, const RenderVertex*, int, const int*, int) override {}
    void EndFrame() override {}
    Rgba At(int x, int y) const {
        const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    int width = 0;
    std::vector<uint8_t> pixels;
};

// A part's own pixels: opaque, different in every texel and every part.
struct PartSpec {
    int x, y, w, h;
};
constexpr int kStride = 24;  // source rows are wider than any part
Rgba Source(int part, int sx, int sy) {
    return {static_cast<uint8_t>(20 + sx * 9), static_cast<uint8_t>(20 + sy * 9),
            static_cast<uint8_t>(40 + part * 70), 255};
}

struct Case {
    const char* what;
    int width, height, frame;
    std::vector<PartSpec> parts;
};

const Case kCases[] = {
    {"a sheet of pages two texels apart, framed", 40, 20, 2, {{2, 2, 10, 8}, {14, 2, 10, 8}}},
    {"cuts side by side and below keep their own pixels under their neighbours' frames",
     30,
     14,
     1,
     {{0, 0, 10, 8}, {10, 0, 10, 8}, {0, 8, 6, 4}}},
    {"a part past the texture's edge is clipped", 16, 16, 1, {{10, 9, 10, 8}}},
    {"no frame: one part fills the texture", 12, 6, 0, {{0, 0, 12, 6}}},
};

// gtest prints a case by what it checks, not as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

// What a texel must be: a part's pixel, transparent (a frame), or anything (nullopt).
std::optional<Rgba> Expected(const Case& c, int x, int y) {
    for (size_t k = 0; k < c.parts.size(); ++k) {
        const PartSpec& p = c.parts[k];
        if (x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h)
            return Source(static_cast<int>(k), x - p.x, y - p.y);
    }
    for (const PartSpec& p : c.parts)
        if (x >= p.x - c.frame && x < p.x + p.w + c.frame && y >= p.y - c.frame &&
            y < p.y + p.h + c.frame)
            return Rgba{0, 0, 0, 0};
    return std::nullopt;
}

class TextureParts : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        log.SetEcho(false);
        const Case& c = GetParam();
        for (size_t k = 0; k < c.parts.size(); ++k) {
            const PartSpec& p = c.parts[k];
            std::vector<uint8_t>& px = sources.emplace_back(static_cast<size_t>(kStride) * p.h * 4);
            for (int y = 0; y < p.h; ++y)
                for (int x = 0; x < kStride; ++x) {
                    const Rgba s = Source(static_cast<int>(k), x, y);
                    uint8_t* d = px.data() + (static_cast<size_t>(y) * kStride + x) * 4;
                    d[0] = s.r, d[1] = s.g, d[2] = s.b, d[3] = s.a;
                }
            parts.push_back({p.x, p.y, p.w, p.h, px.data(), kStride});
        }
    }
    Log log;
    std::vector<std::vector<uint8_t>> sources;
    std::vector<TexturePart> parts;
};

TEST_P(TextureParts, PartsLandWherePlacedAndTheirFramesAreTransparent) {
    const Case& c = GetParam();
    ComposingBackend composed;
    ASSERT_NE(composed.CreateTextureFromParts(c.width, c.height, parts, c.frame).id, 0);

    // The device's own path, read back by drawing the texture 1:1 over an opaque clear colour:
    // a transparent texel shows the clear colour.
    SdlSurfaceTarget target(90, 160, log);
    ASSERT_TRUE(target.ok());
    SdlRenderBackend& device = *target.backend();
    const TextureInfo t = device.CreateTextureFromParts(c.width, c.height, parts, c.frame);
    ASSERT_NE(t.id, 0);
    EXPECT_EQ(t.width, c.width);
    EXPECT_EQ(t.height, c.height);
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    const RenderVertex quad[4] = {{0, 0, 255, 255, 255, 255, 0, 0},
                                  {w, 0, 255, 255, 255, 255, 1, 0},
                                  {w, h, 255, 255, 255, 255, 1, 1},
                                  {0, h, 255, 255, 255, 255, 0, 1}};
    const int corners[6] = {0, 1, 2, 0, 2, 3};
    const Color clear{9 / 255.0f, 9 / 255.0f, 9 / 255.0f, 1};
    device.BeginFrame(clear);
    device.DrawTriangles(t.id, quad, 4, corners, 6);
    device.EndFrame();
    const auto byte = [](float v) { return static_cast<int>(v * 255 + 0.5f); };

    int checked = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const std::optional<Rgba> want = Expected(c, x, y);
            if (!want) continue;
            ++checked;
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(x) + "," +
                         std::to_string(y));
            EXPECT_EQ(composed.At(x, y), *want);
            const Color got = target.PixelAt(x, y);
            const Rgba shown = want->a ? *want : Rgba{9, 9, 9, 255};
            EXPECT_EQ(byte(got.r), shown.r);
            EXPECT_EQ(byte(got.g), shown.g);
            EXPECT_EQ(byte(got.b), shown.b);
        }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextureParts, ::testing::ValuesIn(kCases));

}  // namespace
