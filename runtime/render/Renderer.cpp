#include "runtime/render/Renderer.h"

#include "runtime/Engine.h"
#include "runtime/render/Camera.h"
#include "runtime/render/CameraRegistry.h"
#include "runtime/render/Drawable.h"
#include "runtime/render/Overlay.h"
#include "runtime/render/OverlaySlot.h"
#include "runtime/render/Painter.h"
#include "runtime/render/Screen.h"
#include "runtime/render/SpriteAtlas.h"

namespace devour {

namespace {

constexpr int kArtHeight = 1920;

// Atlas art is made for a 1920-pixel-high screen: on a screen half that high or less the pages
// are kept at half size, a quarter of the memory, with no visible loss.
int DownscaleFor(int screenHeight) {
    // Height 960 gives 1920 <= 1920, so 2; height 961 gives 1922, so 1.
    return screenHeight * 2 <= kArtHeight ? 2 : 1;
}

// Stands in for the device while ReadAhead collects what the scene would draw: nothing is
// drawn or created through it; texts are rendered into pixels when it has a rasterizer.
class NoDevice : public RenderBackend {
  public:
    ViewportRect viewport() const override { return {}; }
    TextureInfo LoadTexture(std::span<const unsigned char>, std::string&) override { return {}; }
    TextureInfo CreateTexture(int, int, const uint8_t*) override { return {}; }
    TextureInfo RenderText(std::string_view text, const TextStyle& style) override {
        // The pointer stays null while sprites are being collected, so a text asked for then gets
        // id 0.
        if (!rasterize || !*rasterize) return {};
        TextPixels t{.text = std::string(text), .style = style};
        if (!(*rasterize)(text, style, t.width, t.height, t.rgba)) return {};
        // Ids start at 1, since 0 means no texture: the first text rendered gets 1, the second 2.
        const TextureInfo info{static_cast<int>(rendered.size()) + 1, t.width, t.height};
        rendered.push_back(std::move(t));
        return info;
    }
    void DestroyTexture(int) override {}
    void BeginFrame(Color) override {}
    void DrawTriangles(int, const RenderVertex*, int, const int*, int) override {}
    void EndFrame() override {}

    const Renderer::TextRasterizer* rasterize = nullptr;
    std::vector<TextPixels> rendered;
};

}  // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {}

Renderer::~Renderer() {
    // Detaching releases the textures through the backend, so an attached backend must still exist
    // here.
    SetBackend(nullptr);
}

void Renderer::SetBackend(RenderBackend* backend) {
    if (backend_ == backend) return;
    if (backend_) {
        // Free what the old device holds while it still exists.
        textures_.Release(*backend_);
        texts_.Release(*backend_);
    }
    backend_ = backend;
    textures_.Forget();
    texts_.Forget();
}

void Renderer::ReloadTextures() {
    // The device dropped them already: forget the ids, reload on demand.
    textures_.Forget();
    texts_.Forget();
}

void Renderer::Step(FramePhase phase, Engine& /*engine*/) {
    if (phase == FramePhase::Draw && backend_) DrawFrame();
}

Overlay* Renderer::overlay() const {
    const OverlaySlot* slot = engine_.FindSystem<OverlaySlot>();
    return slot ? slot->overlay : nullptr;
}

void Renderer::WantFrameSprites(Painter& painter, Overlay* overlay) {
    // Needs world_ filled by Collect; with world_ cleared, only the overlay marks its pages.
    for (const DrawList::Item& item : world_.items()) item.drawable->WantSprites(painter);
    if (overlay) overlay->WantSprites(painter);
}

void Renderer::ReadAhead(int screenHeight, PixelReader read, TextRasterizer rasterize) {
    const SpriteAtlas* atlas = engine_.FindSystem<SpriteAtlas>();
    // A call while an earlier read-ahead is under way changes nothing.
    if (!atlas || textures_.readingAhead() || !read) return;
    NoDevice none;
    RenderStats stats;
    // `none` and `stats` end with this call; DrawFrame begins the batch and the textures again
    // with the real device before it draws.
    batch_.Begin(none, stats);
    textures_.Begin(engine_, none, atlas);
    Painter painter(engine_, none, batch_, textures_, texts_, atlas, frame_);
    painter.SetTextFace(textFace);
    Overlay* ui = overlay();
    if (ui) ui->PrepareDraw();
    world_.Collect(engine_.scene());
    WantFrameSprites(painter, ui);
    std::vector<size_t> todo = textures_.TakeWanted();
    world_.Clear();
    if (ui && rasterize) {
        // Drawn for their texts alone; the entries this made name no texture.
        none.rasterize = &rasterize;
        painter.SetTextsOnly(true);
        ui->DrawScreen(painter, static_cast<float>(engine_.Use<Screen>().height()));
        batch_.Flush();
        texts_.Forget();
        texts_.AddAhead(std::move(none.rendered));
    }
    // Tested after the texts, so they are kept even when no page needs reading.
    if (todo.empty()) return;
    textures_.StartReadAhead(std::move(todo), DownscaleFor(screenHeight), std::move(read));
}

void Renderer::DrawFrame() {
    if (!backend_) return;
    // Comes before anything in the frame can use an id the device has dropped.
    if (backend_->TakeTexturesLost()) ReloadTextures();
    const SpriteAtlas* atlas = engine_.FindSystem<SpriteAtlas>();
    textures_.Begin(engine_, *backend_, atlas);
    textures_.SetDownscale(DownscaleFor(backend_->viewport().height));
    // The downscale is set first, because pages read ahead serve only a frame drawn at the same
    // size.
    textures_.TakeReadAhead();
    // Raised before the Painter is made, so drawing and the Sweep below work with the same frame
    // number.
    ++frame_;
    stats_ = {};
    batch_.Begin(*backend_, stats_);
    Painter painter(engine_, *backend_, batch_, textures_, texts_, atlas, frame_);
    painter.SetTextFace(textFace);

    const Screen& screen = engine_.Use<Screen>();
    // Screen keeps both sides at 1 or more, so W / H below never divides by zero.
    const float W = static_cast<float>(screen.width()), H = static_cast<float>(screen.height());

    Camera* cam = Camera::Main(engine_);
    // Without a main camera, the first active and enabled one in the registry's order serves.
    if (!cam)
        if (auto* reg = engine_.FindSystem<CameraRegistry>())
            for (const Ref<Camera>& r : reg->cameras())
                if (Camera* c = r.get(); c && c->isActiveAndEnabled()) {
                    cam = c;
                    break;
                }
    backend_->BeginFrame(cam ? cam->backgroundColor : Color{0, 0, 0, 1});

    Overlay* ui = overlay();
    if (ui) ui->PrepareDraw();

    if (cam) {
        const Vector3 cp = cam->transform().position();
        const float halfH = cam->orthographicSize > 0 ? cam->orthographicSize : 1;
        const float halfW = halfH * (W / H);
        const float sx = W / (2 * halfW), sy = H / (2 * halfH);
        // Puts the camera's position at the screen's centre and turns y downwards. On 1080x1920
        // with orthographicSize 5, halfW is 2.8125 and both scales are 192; with the camera at (0,
        // 0), world point (1, 2) lands at (540 + 192, 960 - 384) = (732, 576).
        painter.SetWorld(Affine{sx, 0, 0, -sy, W / 2 - cp.x * sx, H / 2 + cp.y * sy}, sy);

        world_.Collect(engine_.scene());
        // Every page of the frame is marked before the first Draw, so they load together and not
        // one at a time as sprites come up.
        if (textures_.prefetchDue()) {
            WantFrameSprites(painter, ui);
            textures_.Prefetch();
        }
        for (const DrawList::Item& item : world_.items()) item.drawable->Draw(painter);
    }

    if (textures_.prefetchDue()) {  // no camera: only the canvases draw
        // world_ may still hold an earlier frame's drawables, whose pages this frame does not
        // need.
        world_.Clear();
        WantFrameSprites(painter, ui);
        textures_.Prefetch();
    }
    if (ui) ui->DrawScreen(painter, H);
    texts_.DropAhead();
    // Gathered triangles name textures by id, so they must be sent before the Sweep can free label
    // textures.
    batch_.Flush();
    textures_.EndFrame();
    texts_.Sweep(*backend_, frame_, textCacheFrames);
    stats_.textTextures = texts_.size();
    backend_->EndFrame();
}

}  // namespace devour
