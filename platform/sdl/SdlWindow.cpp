/*
 * Runs the engine inside an SDL window: it takes over an opened device, puts a render backend on
 * it, then loops over events and frames until something ends the loop. Run calls PumpEvents before
 * each frame, and the events change the state the loop reads: quit, background and focus. Size
 * changes all go through UpdateGeometry, which keeps the viewport, the Screen and the input
 * mapping in step. The engine is held by reference and used in the destructor, so it must outlive
 * the window.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL_image.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/sdl/PictureFile.h"
#include "platform/sdl/SdlDevice.h"
#include "runtime/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Screen.h"
#include "runtime/skeleton/SkeletonLibrary.h"

namespace devour {

SdlWindow::SdlWindow(Engine& engine, const SdlWindowDesc& desc)
    : SdlWindow(engine, desc,
                SdlDevice(SdlDeviceDesc{desc.width, desc.height, desc.title, desc.vsync})) {}

// Returns early when the window or the renderer is missing, which leaves the backend null and ok()
// false; the destructor still closes whatever was handed over.
SdlWindow::SdlWindow(Engine& engine, const SdlWindowDesc& desc, SdlDevice device)
    : engine_(engine) {
    for (const LogLine& line : device.notes()) engine_.log().Write(line.level, line.text);
    // From here the window closes what the device opened.
    window_ = device.window();
    renderer_ = device.renderer();
    videoInit_ = device.videoStarted();
    device.Release();
    IMG_Init(IMG_INIT_PNG);
    if (!window_) return;
    iconPath_ = desc.iconPath;
    if (!renderer_) return;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) rendererName_ = info.name;
    engine_.log().Info("renderer: " + rendererName_);
    std::shared_ptr<SdlFonts> fonts = desc.fonts;
    if (!fonts)
        fonts = std::make_shared<SdlFonts>(
            engine_.log(),
            FontSource{.assets = &engine_.Use<Assets>().source(), .folder = desc.assetDir});
    backend_ = std::make_unique<SdlRenderBackend>(renderer_, engine_.log(), std::move(fonts));
    backend_->SetDriverWatch(desc.driverWatch);
    beforeFrame_ = desc.beforeFrame;
    afterFrames_ = desc.afterFrames;
    // Sizes the Screen and the input mapping before the Renderer gets the backend, so nothing is
    // drawn with an unset layout.
    UpdateGeometry();
    engine_.Use<Renderer>().SetBackend(backend_.get());
}

SdlWindow::~SdlWindow() {
    // Unhooks the backend before destroying it, and only if the Renderer still uses this one. The
    // SDL renderer goes after the backend that draws with it and before its window.
    if (Renderer* r = engine_.FindSystem<Renderer>(); r && r->backend() == backend_.get())
        r->SetBackend(nullptr);
    backend_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Tries once: the path is cleared on failure too, so a missing icon is logged a single time. The
// preset error text serves the case where the asset is not found and Decode never runs.
void SdlWindow::SetIcon() {
    if (iconPath_.empty()) return;
    std::string error = "not among the assets";
    const std::optional<AssetBytes> png = engine_.Use<Assets>().source().Map(iconPath_);
    if (SDL_Surface* icon =
            png ? PictureFile::Decode(png->bytes().data(), png->size(), 1024, error) : nullptr) {
        // SDL keeps its own copy of the icon, so the surface can be freed at once.
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    } else {
        engine_.log().Warning("no window icon (" + iconPath_ + "): " + error);
    }
    iconPath_.clear();
}

// Window size is in points and output size in pixels, and the two differ on high-DPI displays: a
// window 540 points wide with an output of 1080 pixels gives a DPI scale of 2. A width of 0 falls
// back to 1 rather than dividing by zero.
void SdlWindow::UpdateGeometry() {
    if (!backend_) return;
    backend_->UpdateViewport();
    const ViewportRect vp = backend_->viewport();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    Screen& screen = engine_.Use<Screen>();
    screen.SetSize(vp.width, vp.height);
    screen.SetDpiScale(ww > 0 ? static_cast<float>(backend_->outputWidth()) / static_cast<float>(ww)
                              : 1.0f);
    input_.SetGeometry(ww, wh, backend_->outputWidth(), backend_->outputHeight(), vp);
}

// Full screen is a borderless window over the whole display, moved and sized as any window is.
// Asked of a window manager instead, it is not honoured where none runs, while SDL reports the
// display's size anyway: the game laid out for a window it did not have and drew a slice.
void SdlWindow::ToggleFullscreen() {
    if (!fullscreen_) {
        SDL_Rect display{};
        const int index = SDL_GetWindowDisplayIndex(window_);
        // A negative index means SDL could not tell the display; the first one is used then. On
        // failure nothing has been changed yet, so the window stays as it was.
        if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) != 0) {
            engine_.log().Warning(std::string("no display bounds for full screen: ") +
                                  SDL_GetError());
            return;
        }
        // Must be read before the border, position and size change, as this is what leaving full
        // screen restores.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    fullscreen_ = !fullscreen_;
    // The size events that follow lay out again from the size the window really took.
    UpdateGeometry();
}

// Several events can report the same change (minimised, hidden, the app event), so the flag lets
// only the first through. Touches are cancelled before the pause, and the focus notice is skipped
// if a focus-lost event already sent it.
void SdlWindow::EnterBackground() {
    if (background_) return;
    background_ = true;
    input_.CancelAll(engine_.input());
    engine_.NotifyAppPause(true);
    if (focused_) {
        focused_ = false;
        engine_.NotifyAppFocus(false);
    }
    if (auto* audio = engine_.FindSystem<AudioSystem>()) audio->SetPaused(true);
}

// Mirrors EnterBackground in reverse: focus first, then the end of the pause. Focus is marked here
// without waiting for SDL's focus event, which then finds it set and notifies nothing more.
void SdlWindow::EnterForeground() {
    if (!background_) return;
    background_ = false;
    if (!focused_) {
        focused_ = true;
        engine_.NotifyAppFocus(true);
    }
    engine_.NotifyAppPause(false);
    if (auto* audio = engine_.FindSystem<AudioSystem>()) audio->SetPaused(false);
}

// Reached from a close event and from the game's own request; the flag keeps NotifyAppQuit to one
// call.
void SdlWindow::Quit() {
    if (quit_) return;
    quit_ = true;
    engine_.NotifyAppQuit();
}

// Input is offered each event first, and what it handles never reaches the switch. The queue is
// drained even after a quit event, and the result is reported at the end.
bool SdlWindow::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (input_.Handle(e, engine_.input())) continue;
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:  // the system ends the app: the quit steps save now
                Quit();
                break;
            case SDL_APP_LOWMEMORY:
                // Parsed skeletons are the cache that regrows on demand; those in use stay.
                engine_.log().Warning("low memory: freeing the skeleton cache");
                if (auto* skeletons = engine_.FindSystem<SkeletonLibrary>()) skeletons->Clear();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                EnterBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                EnterForeground();
                break;
            case SDL_KEYDOWN:
                // A held key sends repeats; without this, holding F11 would flip full screen back
                // and forth.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                // Esc and the phone's Back key are the game's to answer (pause, close, quit).
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    engine_.input().PressKey(Key::Back);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                engine_.log().Warning("render device reset: reloading textures");
                if (backend_) backend_->OnRenderReset();
                UpdateGeometry();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // One resize can raise more than one of these; repeating is harmless, since
                    // the layout is computed afresh from the current sizes.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        UpdateGeometry();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        EnterBackground();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        EnterForeground();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // A release may go to another window once focus is gone, so touches still
                        // held are ended here.
                        input_.CancelAll(engine_.input());
                        if (focused_) {
                            focused_ = false;
                            engine_.NotifyAppFocus(false);
                        }
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        // In the background, focus is left to EnterForeground, which keeps its
                        // notice ahead of the end of the pause.
                        if (!focused_ && !background_) {
                            focused_ = true;
                            engine_.NotifyAppFocus(true);
                        }
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return !quit_;
}

// Without a backend it returns 0 at once and the after-frames callback does not run. The time
// limit is checked after a frame, so a very small `seconds` still draws one.
long SdlWindow::Run(double seconds, const bool* stop,
                    const std::function<void()>& afterFirstFrame) {
    if (!ok()) return 0;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double loopTime = 0;
    long frames = 0;
    while (PumpEvents()) {
        if (engine_.quitRequested()) {
            Quit();
            break;
        }
        const auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        // Updated before the background check, so waiting while minimised does not pile up into
        // the first frame after it.
        last = now;
        // A stall of 3 s advances the game by 0.1 s. loopTime adds up these clamped steps, so
        // `seconds` measures game time and can take longer on the clock.
        if (dt > kMaxFrameSeconds) dt = kMaxFrameSeconds;
        if (background_) {
            SDL_Delay(50);  // nothing to show; keep the loop cheap while minimised
            continue;
        }
        if (beforeFrame_) beforeFrame_(loopTime);
        engine_.Frame(dt);
        if (++frames == 1) {
            // The icon is for the task bar, not the frame: set once the game is on screen.
            SetIcon();
            if (afterFirstFrame) afterFirstFrame();
        }
        loopTime += dt;
        if (seconds > 0 && loopTime >= seconds) break;
        if (stop && *stop) break;
        // Without a vsync that blocks (virtual displays), hold the pace at about 60 frames/s.
        const float spent = std::chrono::duration<float>(Clock::now() - now).count();
        // A frame that took 5 ms leaves about 11.67 ms, cut to a delay of 11 ms.
        if (spent < 1.0f / 60) SDL_Delay(static_cast<Uint32>((1.0f / 60 - spent) * 1000));
    }
    if (afterFrames_) afterFrames_();
    return frames;
}

// Draws without stepping the engine, so the game does not advance. The capture has to be requested
// first because it is the next EndFrame that takes the copy.
bool SdlWindow::SaveScreenshot(const std::string& path) {
    Renderer* r = engine_.FindSystem<Renderer>();
    if (!backend_ || !r) return false;
    backend_->CaptureNextFrame();
    r->DrawFrame();
    return backend_->SaveCapture(path);
}

}  // namespace devour
