/*
 * Draws frames into a memory surface and reads them back as single pixels or a PNG. The surface,
 * software renderer and backend are built in that order, each on the one before, and the first
 * failure is logged and ends construction, so a non-null backend means all three exist. Attach
 * lends the backend to the engine's Renderer as a raw pointer, so the engine must still be alive
 * when Detach or the destructor runs.
 */
#include "platform/sdl/SdlSurfaceTarget.h"

#include <SDL_image.h>

#include "runtime/Engine.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Screen.h"

namespace devour {

SdlSurfaceTarget::SdlSurfaceTarget(int width, int height, Log& log, FontSource fonts)
    : SdlSurfaceTarget(width, height, log, std::make_shared<SdlFonts>(log, std::move(fonts))) {}

SdlSurfaceTarget::SdlSurfaceTarget(int width, int height, Log& log,
                                   std::shared_ptr<SdlFonts> fonts) {
    // PixelAt relies on the 32 bits per pixel asked for here: it steps 4 bytes per x.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface_) {
        log.Error(std::string("cannot create a drawing surface: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        log.Error(std::string("cannot create the software renderer: ") + SDL_GetError());
        return;
    }
    backend_ = std::make_unique<SdlRenderBackend>(renderer_, log, std::move(fonts));
    backend_->SetPresent(false);
}

SdlSurfaceTarget::~SdlSurfaceTarget() {
    // The Renderer lets go of the backend first, then each piece goes before the one it draws on.
    Detach();
    backend_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlSurfaceTarget::Attach(Engine& engine) {
    if (!backend_) return;
    engine_ = &engine;
    const ViewportRect vp = backend_->viewport();
    engine.Use<Screen>().SetSize(vp.width, vp.height);
    engine.Use<Renderer>().SetBackend(backend_.get());
}

void SdlSurfaceTarget::Detach() {
    if (!engine_) return;
    // A backend set since Attach by someone else stays in place.
    if (Renderer* r = engine_->FindSystem<Renderer>(); r && r->backend() == backend_.get())
        r->SetBackend(nullptr);
    engine_ = nullptr;
}

Color SdlSurfaceTarget::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    // Rows are `pitch` bytes apart, which may be more than width * 4.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    Uint32 value;
    SDL_memcpy(&value, row + x * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Color SdlSurfaceTarget::ScreenPixel(float x, float y) const {
    if (!backend_) return {0, 0, 0, 0};
    const ViewportRect vp = backend_->viewport();
    // Flips y: with a viewport at y 0 and 960 high, y = 0 reads surface row 959 and y = 959 reads
    // row 0.
    return PixelAt(vp.x + static_cast<int>(x), vp.y + vp.height - 1 - static_cast<int>(y));
}

bool SdlSurfaceTarget::SavePng(const std::string& path) const {
    return surface_ && IMG_SavePNG(surface_, path.c_str()) == 0;
}

}  // namespace devour
