#pragma once
// The desktop window: a resizable portrait window whose drawing is letterboxed to 9:16 and
// sized from the renderer's output pixels (high-DPI aware), with the mouse and fingers as
// touches, F11 for fullscreen, Esc and the phone's Back key as the input's Key::Back, and the
// app-lifecycle steps:
//   minimised / sent to the background -> NotifyAppPause(true), NotifyAppFocus(false)
//   restored / focus back              -> NotifyAppFocus(true), NotifyAppPause(false)
//   window closed, the system ending
//   the app, or the game asking to quit -> NotifyAppQuit(), then the loop ends
// Frame times are clamped to 0.1 s, so a long pause does not jump the game forward.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/SdlInputTranslator.h"
#include "platform/sdl/SdlRenderBackend.h"

namespace devour {

class Engine;
class SdlDevice;

struct SdlWindowDesc {
    int width = 540;  // window points
    int height = 960;
    const char* title = "devour";
    bool vsync = true;
    // PNG shown as the window's icon, from the first frame on; empty or unreadable: none.
    std::string iconPath = {};
    std::string assetDir = {};  // the game's assets, whose fonts/ serve where the system has none
    std::shared_ptr<SdlFonts> fonts = {};  // the fonts found already (null: found from the above)
    std::function<void(bool inDriver)> driverWatch = {};       // SdlRenderBackend::SetDriverWatch
    std::function<void(double loopSeconds)> beforeFrame = {};  // before each engine frame
    std::function<void()> afterFrames = {};                    // once the loop has ended
};

class SdlWindow {
  public:
    static constexpr float kMaxFrameSeconds = 0.1f;

    // Opens its device itself.
    SdlWindow(Engine& engine, const SdlWindowDesc& desc);
    // Takes over a device opened already (its size, title and vsync come from there).
    SdlWindow(Engine& engine, const SdlWindowDesc& desc, SdlDevice device);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool ok() const { return backend_ != nullptr; }
    // Runs frames until the window closes, `seconds` of loop time passed (<= 0: no limit),
    // `*stop` turns true or the game asks to quit (then the quit steps run).
    // Returns the number of frames run.
    // `afterFirstFrame` runs once, right after the first frame is presented.
    long Run(double seconds, const bool* stop = nullptr,
             const std::function<void()>& afterFirstFrame = {});
    // Handles the pending events; false once the window was closed.
    bool PumpEvents();
    // Draws the current scene once more into a captured frame and writes it as a PNG.
    bool SaveScreenshot(const std::string& path);
    void ToggleFullscreen();
    // The window was closed (the quit steps have run).
    bool closed() const { return quit_; }

    SdlRenderBackend* backend() const { return backend_.get(); }
    SDL_Window* sdlWindow() const { return window_; }
    const char* rendererName() const { return rendererName_.c_str(); }

  private:
    void UpdateGeometry();
    // Decodes and sets the icon once.
    void SetIcon();
    // Runs the quit steps once and ends the loop.
    void Quit();
    void EnterBackground();
    void EnterForeground();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderBackend> backend_;
    std::function<void(double)> beforeFrame_;
    std::function<void()> afterFrames_;
    SdlInputTranslator input_;
    std::string rendererName_;
    std::string iconPath_;  // still to set
    bool quit_ = false;
    bool background_ = false;
    bool focused_ = true;
    bool videoInit_ = false;
    bool fullscreen_ = false;
    SDL_Rect windowed_{};  // where the window stood before full screen
};

}  // namespace devour
