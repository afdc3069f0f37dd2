#pragma once
// Drawing without a window: SDL's software renderer on a memory surface. Tests read pixels
// back from it; the app uses it for --screenshot when headless.
//
//   SdlSurfaceTarget target(540, 960, engine.log());
//   target.Attach(engine);          // sizes the Screen, hooks the renderer up
//   engine.Frame(1 / 60.0f);        // draws into the surface
//   Color c = target.PixelAt(270, 480);
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/sdl/SdlRenderBackend.h"
#include "runtime/Vector3.h"

namespace devour {

class Engine;
class Log;

class SdlSurfaceTarget {
  public:
    // `fonts`: where the fonts are looked for (FontFinder).
    SdlSurfaceTarget(int width, int height, Log& log, FontSource fonts = {});
    // With fonts found already.
    SdlSurfaceTarget(int width, int height, Log& log, std::shared_ptr<SdlFonts> fonts);
    ~SdlSurfaceTarget();
    SdlSurfaceTarget(const SdlSurfaceTarget&) = delete;
    SdlSurfaceTarget& operator=(const SdlSurfaceTarget&) = delete;

    bool ok() const { return backend_ != nullptr; }
    // Sets the engine's Screen to the viewport and makes its Renderer draw here.
    void Attach(Engine& engine);
    void Detach();
    SdlRenderBackend* backend() const { return backend_.get(); }

    // The pixel at (x, y) of the surface, y down from the top-left.
    Color PixelAt(int x, int y) const;
    // The pixel at screen coordinates of the game (y up from the viewport's bottom-left).
    Color ScreenPixel(float x, float y) const;
    bool SavePng(const std::string& path) const;
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderBackend> backend_;
    Engine* engine_ = nullptr;  // the engine attached to, detached in the destructor
};

}  // namespace devour
