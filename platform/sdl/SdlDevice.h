#pragma once
// What the window draws with, opened before the game exists: SDL's video, the window and its
// renderer. Creating these takes longer than anything else before the first frame, so the app
// opens them on the main thread while the game is built on another, then hands them to
// SdlWindow. What went wrong or differently is kept as log lines until the engine's log exists.
#include <SDL.h>

#include <string>
#include <vector>

#include "runtime/Log.h"

namespace devour {

struct SdlDeviceDesc {
    int width = 540;  // window points
    int height = 960;
    const char* title = "devour";
    bool vsync = true;
};

class SdlDevice {
  public:
    SdlDevice() = default;
    // Opens video, the window and an accelerated renderer (software when there is none).
    explicit SdlDevice(const SdlDeviceDesc& desc);
    ~SdlDevice();
    SdlDevice(SdlDevice&& other) noexcept;
    SdlDevice& operator=(SdlDevice&& other) noexcept;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    bool videoStarted() const { return videoInit_; }
    // The lines to log once there is a log: errors, the software fallback.
    const std::vector<LogLine>& notes() const { return notes_; }
    // Hands the window, the renderer and the video subsystem over: the caller closes them now.
    void Release();

  private:
    void Close();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoInit_ = false;
    std::vector<LogLine> notes_;
};

}  // namespace devour
