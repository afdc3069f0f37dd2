/*
 * Owns the SDL window, its renderer and the hold on SDL's video subsystem, and gives them up
 * together. The constructor builds them in that order and stops at the first step it cannot do
 * without, adding a message to notes_ instead of throwing. Close undoes whatever was reached, and
 * moving hands the whole set to another object.
 */
#include "platform/sdl/SdlDevice.h"

#include <utility>

namespace devour {

SdlDevice::SdlDevice(const SdlDeviceDesc& desc) {
    // One input path: no mouse events made from touches, no touches made from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL reads this hint when a texture is created; "1" asks for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    // The phone's Back key comes to the game as a key press instead of ending the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        notes_.push_back(
            {LogLevel::Error, std::string("cannot start SDL video: ") + SDL_GetError()});
        return;
    }
    // Set as soon as the subsystem is up, so Close shuts it down even if the window or renderer
    // then fails.
    videoInit_ = true;
    window_ =
        SDL_CreateWindow(desc.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desc.width,
                         desc.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        notes_.push_back(
            {LogLevel::Error, std::string("cannot open the window: ") + SDL_GetError()});
        return;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (desc.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) {
        notes_.push_back({LogLevel::Warning, std::string("no accelerated renderer (") +
                                                 SDL_GetError() + "): drawing in software"});
        // The software renderer is asked for without the vsync flag, whatever `desc` says.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    // Reached with a null renderer only when both attempts failed. The window stays open in that
    // case, so having a window does not imply having a renderer.
    if (!renderer_)
        notes_.push_back(
            {LogLevel::Error, std::string("cannot create a renderer: ") + SDL_GetError()});
}

SdlDevice::~SdlDevice() {
    Close();
}

// Emptying the source keeps its destructor from destroying handles that now belong here.
SdlDevice::SdlDevice(SdlDevice&& other) noexcept
    : window_(std::exchange(other.window_, nullptr)),
      renderer_(std::exchange(other.renderer_, nullptr)),
      videoInit_(std::exchange(other.videoInit_, false)),
      notes_(std::move(other.notes_)) {}

SdlDevice& SdlDevice::operator=(SdlDevice&& other) noexcept {
    // Without this test, assigning an object to itself would close its own window.
    if (this != &other) {
        Close();
        window_ = std::exchange(other.window_, nullptr);
        renderer_ = std::exchange(other.renderer_, nullptr);
        videoInit_ = std::exchange(other.videoInit_, false);
        notes_ = std::move(other.notes_);
    }
    return *this;
}

// Forgets the handles without destroying them; a direct caller must already have them in hand or
// they leak.
void SdlDevice::Release() {
    window_ = nullptr;
    renderer_ = nullptr;
    videoInit_ = false;
}

// The renderer goes before the window it draws to, and both before the video subsystem. Ending
// with Release makes a second Close do nothing.
void SdlDevice::Close() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    Release();
}

}  // namespace devour
