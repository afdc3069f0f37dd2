#pragma once
// Draws the frame: the world through the main camera, then the overlay (the UI) above it.
//
// World drawables (sprites, skeletal models, world labels, particles, trails, world canvases:
// see Drawable.h) are ordered by sortingOrder, then depth (larger z farther, drawn first), then
// scene order; a SortingGroup makes its whole subtree one entry. Quads are batched by texture into
// as few draw calls as the order allows. An atlas page is loaded when a sprite on it is first
// drawn: the small pages one frame needs are packed into a sheet sized to their content, so
// sprites of different pages share calls; large pages load alone. On a screen at most half the
// art's height, pages are kept at half size (read from the half-size file where the atlas has one).
// The first frame after attaching a backend (or a reset) reads every page it needs in parallel
// before drawing; ReadAhead can start those reads before the device exists. A sprite the atlases
// lack is drawn as a magenta and black checker of its size, logged once. Label texts are rendered
// once and cached while they stay in use.
//
// Runs in FramePhase::Draw when a backend is attached (the window or a test's surface);
// headless games attach none and pay nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/EngineSystem.h"
#include "runtime/render/AtlasPageReader.h"
#include "runtime/render/AtlasTextures.h"
#include "runtime/render/DrawList.h"
#include "runtime/render/QuadBatch.h"
#include "runtime/render/RenderBackend.h"
#include "runtime/render/TextTextures.h"

namespace devour {

class Engine;
class Overlay;
class Painter;

class Renderer : public EngineSystem {
  public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;

    // Not owned; detach (null) before the backend goes away.
    void SetBackend(RenderBackend* backend);
    RenderBackend* backend() const { return backend_; }

    void Step(FramePhase phase, Engine& engine) override;
    // Draws one frame now (Step does this in the Draw phase).
    void DrawFrame();
    const RenderStats& lastFrame() const { return stats_; }

    // Drops every texture, so the next frame reloads them (after a device reset).
    void ReloadTextures();

    using PixelReader = AtlasPageReader::PixelReader;
    // Renders a text into 8-bit RGBA pixels without a device (what RenderBackend::RenderText
    // draws); false when it renders empty.
    using TextRasterizer = std::function<bool(std::string_view text, const TextStyle& style,
                                              int& width, int& height, std::vector<uint8_t>& rgba)>;
    // Starts reading, on worker threads, the atlas pages the scene as it stands would draw on
    // a screen `screenHeight` pixels high, so the reads overlap the device's start-up. The
    // first frame drawn at that size takes them (pages it lacks it reads itself). With
    // `rasterize`, the texts the screen's canvases show are rendered now too, and become
    // textures when first drawn.
    void ReadAhead(int screenHeight, PixelReader read, TextRasterizer rasterize = {});

    // Label texts unused for this many frames are freed.
    int textCacheFrames = 120;
    // The face every label and world text is drawn in (the language's font).
    FontFace textFace = FontFace::Latin;

  private:
    Overlay* overlay() const;
    // Marks the pages the collected frame draws.
    void WantFrameSprites(Painter& painter, Overlay* overlay);

    Engine& engine_;
    RenderBackend* backend_ = nullptr;
    RenderStats stats_;
    QuadBatch batch_;
    AtlasTextures textures_;
    TextTextures texts_;
    DrawList world_;
    uint64_t frame_ = 0;
};

}  // namespace devour
