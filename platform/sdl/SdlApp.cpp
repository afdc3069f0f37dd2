#include "platform/sdl/SdlApp.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlSurfaceTarget.h"
#include "platform/sdl/SdlWindow.h"
#include "runtime/Engine.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/render/Renderer.h"

namespace devour {

void UseSdlAudio(Engine& engine) {
    auto backend = std::make_unique<SdlAudioBackend>();
    std::string error;
    if (!backend->Open(error))
        engine.log().Warning("no sound device (" + error + "): the game runs silent");
    engine.Use<AudioSystem>().SetBackend(std::move(backend));
}

int RunSdlWindow(Engine& engine, const SdlAppDesc& desc) {
    SdlWindow window(engine, SdlWindowDesc{.width = desc.windowWidth, .height = desc.windowHeight});
    if (!window.ok()) return 2;
    const long frames = window.Run(desc.seconds);
    engine.log().Info("window run: " + std::to_string(frames) + " frames, " +
                      std::to_string(engine.time().unscaledTime) + " s");
    int status = 0;
    if (!desc.screenshot.empty()) {
        if (window.SaveScreenshot(desc.screenshot))
            engine.log().Info("screenshot: " + desc.screenshot);
        else
            status = 1;
    }
    return status;
}

bool SaveSoftwareScreenshot(Engine& engine, const std::string& path, int width, int height) {
    IMG_Init(IMG_INIT_PNG);
    SdlSurfaceTarget target(width, height, engine.log());
    if (!target.ok()) return false;
    target.Attach(engine);
    engine.Use<Renderer>().DrawFrame();
    target.Detach();
    if (!target.SavePng(path)) {
        engine.log().Error("cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    engine.log().Info("screenshot: " + path);
    return true;
}

}  // namespace devour
