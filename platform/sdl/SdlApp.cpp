#include "platform/sdl/SdlApp.h"

#include <SDL.h>
#include <SDL_image.h>

#include <time.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cctype>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/sdl/FontFinder.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/sdl/SdlSurfaceTarget.h"
#include "platform/sdl/SdlWindow.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/assets/Assets.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Screen.h"

namespace devour {

std::string CheckSdlFonts(const SdlFonts& fonts, Log& log) {
    std::string missing;
    int found = 0;
    for (int f = 0; f < FontFinder::kFaceCount; ++f) {
        const auto face = static_cast<FontFinder::Face>(f);
        if (fonts.found(face)) {
            ++found;
            log.Info(std::string("font: ") + FontFinder::kNeeds[f].family +
                     (FontFinder::kNeeds[f].bold ? " Bold" : "") + " from " + fonts.where(face));
        } else {
            const std::string package = FontFinder::kNeeds[f].package;
            if (missing.find(package) == std::string::npos)
                missing += (missing.empty() ? "" : ", ") + package;
        }
    }
    if (found > 0) return {};
    return "no usable font: fontconfig finds none of the game's fonts and the assets ship none "
           "(install the packages " +
           missing + ", then rebuild so the assets ship them)";
}

std::string PreferredLanguageCode() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string code;
    if (locales[0].language)
        for (const char* c = locales[0].language; *c; ++c)
            code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
    SDL_free(locales);
    return code;
}

void UseSdlAudio(Engine& engine) {
    // Opened once the first frame is on screen (see RunSdlWindow): opening a sound device can
    // take longer than everything else before that frame.
    engine.Use<AudioSystem>().SetBackend(std::make_unique<SdlAudioBackend>());
}

namespace {

void OpenSdlAudio(Engine& engine) {
    auto* audio = dynamic_cast<SdlAudioBackend*>(engine.Use<AudioSystem>().backend());
    if (!audio || audio->openTried()) return;
    std::string error;
    if (!audio->Open(error))
        engine.log().Warning("no sound device (" + error + "): the game runs silent");
}

}  // namespace

double MillisecondsSinceStart(std::chrono::steady_clock::time_point mainStart) {
    // Linux: field 22 of /proc/self/stat is the start time in clock ticks since boot.
    std::ifstream stat("/proc/self/stat");
    std::string line;
    timespec now{};
    if (std::getline(stat, line) && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        const size_t close = line.rfind(')');
        if (close != std::string::npos) {
            std::istringstream fields(line.substr(close + 2));
            std::string field;
            for (int i = 3; i < 22 && fields >> field; ++i) {
            }
            unsigned long long ticks = 0;
            const long perSecond = sysconf(_SC_CLK_TCK);
            if (fields >> ticks && perSecond > 0) {
                const double started =
                    static_cast<double>(ticks) * 1000.0 / static_cast<double>(perSecond);
                const double up = static_cast<double>(now.tv_sec) * 1000.0 +
                                  static_cast<double>(now.tv_nsec) / 1e6;
                if (up >= started) return up - started;
            }
        }
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mainStart)
        .count();
}

void PrepareSdlWindow(Engine& engine, const SdlAppDesc& desc) {
#ifdef __GLIBC__
    // Decoded images (megabytes each) are freed right after upload: with a fixed threshold they
    // always come from mmap and go back to the system, instead of glibc raising its threshold
    // after the first free and keeping the next ones in the heap for good.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    // Creating the window's renderer takes longer than anything else before the first frame:
    // the art that frame needs is read meanwhile. One update runs first, undrawn, so the
    // read-ahead sees the screens its first-frame steps open (the home screen, the match).
    const ViewportRect expected = SdlRenderBackend::Letterbox(desc.windowWidth, desc.windowHeight);
    engine.Use<Screen>().SetSize(expected.width, expected.height);
    engine.Frame(1.0f / 60);
    IMG_Init(IMG_INIT_PNG);
    // The texts its canvases show are rendered meanwhile too, with the fonts found at the start.
    Renderer::TextRasterizer texts;
    if (desc.fonts)
        texts = [fonts = desc.fonts, &log = engine.log()](std::string_view text,
                                                          const TextStyle& style, int& width,
                                                          int& height, std::vector<uint8_t>& rgba) {
            return SdlRenderBackend::RenderTextPixels(*fonts, text, style, log, width, height,
                                                      rgba);
        };
    engine.Use<Renderer>().ReadAhead(expected.height, &SdlRenderBackend::ReadImagePixels,
                                     std::move(texts));
}

SdlDevice OpenSdlDevice(const SdlAppDesc& desc) {
    return SdlDevice(SdlDeviceDesc{.width = desc.windowWidth, .height = desc.windowHeight});
}

int RunSdlWindow(Engine& engine, const SdlAppDesc& desc) {
    PrepareSdlWindow(engine, desc);
    return RunSdlWindow(engine, desc, OpenSdlDevice(desc));
}

int RunSdlWindow(Engine& engine, const SdlAppDesc& desc, SdlDevice device) {
    SdlWindow window(engine,
                     SdlWindowDesc{.width = desc.windowWidth,
                                   .height = desc.windowHeight,
                                   .iconPath = desc.iconPath,
                                   .assetDir = desc.assetDir,
                                   .fonts = desc.fonts,
                                   .driverWatch = desc.driverWatch,
                                   .beforeFrame = desc.beforeFrame,
                                   .afterFrames = desc.afterFrames},
                     std::move(device));
    if (!window.ok()) return 2;
    const long frames = window.Run(desc.seconds, desc.stop, [&] {
        engine.log().Info("first frame drawn after " +
                          std::to_string(std::lround(MillisecondsSinceStart(desc.mainStart))) +
                          " ms");
        OpenSdlAudio(engine);
    });
    OpenSdlAudio(engine);  // a run that ended before its first frame still says so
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

bool SaveSoftwareScreenshot(Engine& engine, const std::string& path, int width, int height,
                            const std::string& assetDir, std::shared_ptr<SdlFonts> fonts) {
    IMG_Init(IMG_INIT_PNG);
    if (!fonts)
        fonts = std::make_shared<SdlFonts>(
            engine.log(), FontSource{.assets = &engine.Use<Assets>().source(), .folder = assetDir});
    SdlSurfaceTarget target(width, height, engine.log(), std::move(fonts));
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
