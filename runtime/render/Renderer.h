#pragma once
// Draws the frame: the world through the main camera, then every canvas above it.
//
// World drawables (sprites, skeletal models, world labels, particles, trails, world canvases)
// are ordered by sortingOrder, then depth (larger z farther, drawn first), then scene order; a
// SortingGroup makes its whole subtree one entry (skeletal models sort at order 0 by their
// object's depth). Quads are batched by texture into as few draw calls as the order allows: on
// first use the small atlas pages are packed into sheets sized to their content, so sprites of
// different pages share calls; large pages load alone when first drawn. On a screen at most
// half the art's height, pages are kept at half size (read from the half-size file where the
// atlas has one). The first frame after attaching a backend (or a reset) reads every page it
// needs in parallel before drawing; ReadAhead can start those reads before the device exists. A
// sprite the atlases lack is drawn as a magenta and black checker of its size, logged once. Label
// texts are rendered once and cached while they stay in use.
//
// Runs in FramePhase::Draw when a backend is attached (the window or a test's surface);
// headless games attach none and pay nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/EngineSystem.h"
#include "runtime/Transform.h"
#include "runtime/Vector3.h"
#include "runtime/render/RenderBackend.h"

namespace devour {

class Engine;
class Camera;
class SceneObject;
struct SpriteInfo;
struct UIGraphicEntry;

struct RenderStats {
    int drawCalls = 0;
    int quads = 0;
    int textTextures = 0;  // label texts in the cache
};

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

    // Decodes a PNG into 8-bit RGBA pixels halved `halvings` times (what a backend's
    // LoadImagePixels does), callable before any backend exists and from several threads.
    using PixelReader =
        std::function<bool(const std::string& path, int halvings, int& width, int& height,
                           std::vector<uint8_t>& rgba, std::string& error)>;
    // Starts reading, on worker threads, the atlas pages the scene as it stands would draw on
    // a screen `screenHeight` pixels high, so the reads overlap the device's start-up. The
    // first frame drawn at that size takes them (pages it lacks it reads itself).
    void ReadAhead(int screenHeight, PixelReader read);

    // Label texts unused for this many frames are freed.
    int textCacheFrames = 120;

    struct DrawItem;  // one world entry to sort (defined in Renderer.cpp)
    // Where an atlas page lies: a texture (usually a sheet shared with other pages) and its
    // offset in it.
    struct PagePlace {
        int texture = 0;
        int sheetW = 0, sheetH = 0;
        int x = 0, y = 0;
        float scale = 1;  // texture pixels per atlas pixel (pages kept at reduced size)
    };
    struct Impl;

  private:
    Engine& engine_;
    RenderBackend* backend_ = nullptr;
    RenderStats stats_;
    std::unique_ptr<Impl> impl_;  // the batching state, kept out of this header
};

}  // namespace devour
