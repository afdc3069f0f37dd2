// The devour app: reads the command line, picks the backend and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AllocationCount.h"
#include "app/AppOptions.h"
#include "app/GameFolders.h"
#include "app/ScriptedDrags.h"
#include "app/RandomTaps.h"
#include "app/StoreCheck.h"
#include "app/Version.h"
#include "core/PlayerControl.h"
#include "platform/headless/HeadlessAudioBackend.h"
#include "platform/headless/HeadlessLoop.h"
#include "platform/hosts/NoHost.h"
#include "platform/hosts/SimulatedHost.h"
#include "runtime/Engine.h"
#include "runtime/PreferenceStore.h"
#include "runtime/assets/Assets.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/host/HostBridge.h"
#include "runtime/render/PictureDownloads.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/skeleton/SkeletonLibrary.h"
#include "scene/GameScene.h"
#include "scene/ParadeScene.h"
#include "services/DataSaveManager.h"
#include "services/VibrateHelper.h"
#if DEVOUR_HAVE_SDL
#include <SDL.h>
#include <SDL_main.h>

#include "platform/sdl/HttpPictureBackend.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAssetSource.h"
#endif
#if DEVOUR_HAVE_JNI
#include "platform/jni/JniHost.h"
#endif
// The shared-library build is what SDL's Android activity loads: it calls SDL_main, which
// SDL_main.h declares with C linkage (and on Android names main itself).
#if DEVOUR_APP_LIBRARY && !defined(main)
#define main SDL_main
#endif

using namespace devour;

namespace {

// Points every asset user (sprites, skeletons, sounds) at the asset folder.
void UseAssets(Engine& engine, const std::string& assetDir) {
    const int sprites = engine.Use<SpriteAtlas>().LoadFolder(assetDir, engine.log());
    engine.Use<SkeletonLibrary>().SetAssetFolder(assetDir);
    engine.Use<AudioSystem>().SetAssetFolder(assetDir);
    engine.log().Info("assets: " + assetDir + " (" + std::to_string(sprites) + " sprites)");
}

// Says a start-up failure in one line and gives the status to exit with.
int Fail(const std::string& what) {
    std::fprintf(stderr, "devour: %s\n", what.c_str());
    return 1;
}

int ResetProgress(const std::string& dataDir) {
    std::string error;
    const std::vector<std::string> removed = RemoveProgress(dataDir, error);
    for (const std::string& path : removed) std::printf("devour: removed %s\n", path.c_str());
    if (!error.empty()) return Fail(error);
    if (removed.empty()) std::printf("devour: no saved progress in %s\n", dataDir.c_str());
    return 0;
}

// The parade is a show scene of its own; every other choice is a start screen of the game.
bool BuildScene(Engine& engine, const AppOptions& o) {
    if (o.scene == "parade") return BuildParadeScene(engine);
    return BuildGameScene(engine, GameSceneDesc{.start = o.scene.c_str()});
}

int RunHeadless(Engine& engine, const AppOptions& o) {
    HeadlessLoop loop(engine, HeadlessDesc{.seconds = o.seconds.value_or(5.0)});
    ScriptedDrags drags(engine);
    // Heap allocations are counted from the end of the warm-up (scene built, first spawns).
    constexpr double kWarmUpSeconds = 10;
    int64_t allocationsAtWarmUp = -1;
    long framesAfterWarmUp = 0;
    loop.SetBeforeFrame([&](double loopSeconds) {
        if (loopSeconds >= kWarmUpSeconds) {
            if (allocationsAtWarmUp < 0) allocationsAtWarmUp = HeapAllocations();
            ++framesAfterWarmUp;
        }
        if (o.drags) drags.BeforeFrame();
    });
    const auto start = std::chrono::steady_clock::now();
    const long frames = loop.Run();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    engine.log().Info("headless run: " + std::to_string(frames) + " frames, " +
                      std::to_string(engine.time().unscaledTime) + " s of game-loop time in " +
                      std::to_string(wall) + " s");
    if (allocationsAtWarmUp >= 0)
        engine.log().Info("heap allocations after the first 10 s: " +
                          std::to_string(HeapAllocations() - allocationsAtWarmUp) + " in " +
                          std::to_string(framesAfterWarmUp) + " frames");
    if (o.drags) {
        const PlayerControl* player = PlayerControl::Instance();
        engine.log().Info("scripted drags: " + std::to_string(drags.framesDragged()) +
                          " frames dragged, " + std::to_string(drags.presses()) + " presses" +
                          (player ? ", player level " + std::to_string(player->level) +
                                        ", experience " + std::to_string(player->experience) +
                                        ", kills " + std::to_string(player->killNum)
                                  : std::string()));
    }
    int status = 0;
    if (!o.screenshot.empty()) {
#if DEVOUR_HAVE_SDL
        // No window: the last frame is drawn once into a software surface.
        if (!SaveSoftwareScreenshot(engine, o.screenshot, o.windowWidth, o.windowHeight))
            status = 1;
#else
        engine.log().Error("--screenshot needs the SDL backend; this build has none");
        status = 1;
#endif
    }
    engine.NotifyAppQuit();
    return status;
}

#if DEVOUR_HAVE_SDL
int RunWindow(Engine& engine, const AppOptions& o, const std::string& assetDir,
              std::chrono::steady_clock::time_point mainStart) {
    UseSdlAudio(engine);
    // The host's native ads carry pictures on web addresses.
    engine.Use<PictureDownloads>().SetBackend(std::make_unique<HttpPictureBackend>());
    if (!BuildScene(engine, o)) return 1;
    // Runs the quit steps when the window closes or the time is up.
    return RunSdlWindow(engine, SdlAppDesc{.windowWidth = o.windowWidth,
                                           .windowHeight = o.windowHeight,
                                           .seconds = o.seconds.value_or(0),
                                           .screenshot = o.screenshot,
                                           .iconPath = assetDir + "/icons/devour_256.png",
                                           .mainStart = mainStart});
}
#endif

// The folder of the executable: SDL's answer where SDL is present, as on a phone.
std::string ProgramDir(const char* argv0) {
#if DEVOUR_HAVE_SDL
    if (char* base = SDL_GetBasePath()) {
        std::string dir(base);
        SDL_free(base);
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        return dir;
    }
#endif
    return ExecutableDir(argv0);
}

// The data folder: the phone's app storage from SDL; the desktop keeps the XDG folder its saves
// have always lived in.
std::string DataDir() {
#if DEVOUR_HAVE_SDL && defined(__ANDROID__)
    if (char* pref = SDL_GetPrefPath("devour", "devour")) {
        std::string dir(pref);
        SDL_free(pref);
        return dir;
    }
#endif
    return DefaultDataDir();
}

}  // namespace

int main(int argc, char** argv) {
    [[maybe_unused]] const auto mainStart = std::chrono::steady_clock::now();
    const ParseResult parsed = ParseAppOptions(argc, argv);
    if (parsed.exitCode >= 0) {
        std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
        return parsed.exitCode;
    }
    const AppOptions& o = parsed.options;
    if (o.checkStore) {
        const StoreCheckResult check = CheckStore(o.dataDir.empty() ? DefaultDataDir() : o.dataDir);
        std::printf("store %s\n", check.report.c_str());
        return check.whole ? 0 : 1;
    }

    Engine engine;
    if (!o.logFile.empty() && !engine.log().OpenFile(o.logFile)) return 2;
    if (o.seed) engine.random().Seed(*o.seed);
    engine.clock().SetOffsetSeconds(o.clockOffsetSeconds);

    const std::string dataDir = o.dataDir.empty() ? DataDir() : o.dataDir;
    if (o.resetProgress) return ResetProgress(dataDir);
    if (std::string problem = PrepareDataDir(dataDir); !problem.empty()) return Fail(problem);
#if DEVOUR_HAVE_SDL && defined(__ANDROID__)
    // On the phone the assets are packed in the APK under devour/, where only SDL reads them.
    const std::string assetDir = o.assetDir.empty() ? "devour" : o.assetDir;
    engine.Use<Assets>().SetSource(std::make_unique<SdlAssetSource>(assetDir));
#else
    const std::string assetDir =
        o.assetDir.empty() ? DefaultAssetDir(ProgramDir(argv[0])) : o.assetDir;
    if (std::string problem = CheckAssetDir(assetDir, GameVersion()); !problem.empty())
        return Fail(problem);
#endif
#if DEVOUR_HAVE_SDL
    // Texts are drawn in the window and into a screenshot; a pure headless run draws none.
    if (!o.headless || !o.screenshot.empty())
        if (std::string problem = CheckSdlFonts(); !problem.empty()) return Fail(problem);
#endif

    // Saves live in the data folder; the enciphered keys go through the same store.
    engine.Use<PreferenceStore>().SetFolder(dataDir);
    DataSaveManager::Bind(&engine.Use<PreferenceStore>());

    UseAssets(engine, assetDir);

    // The host of ads and toasts: the desktop stand-in in the window, none headless, unless
    // --host says otherwise. The vibration helper reaches the host through the same bridge.
    HostBridge& host = engine.Use<HostBridge>();
#if DEVOUR_HAVE_JNI && defined(__ANDROID__)
    // On the phone the host is the Java side of the app, reached over JNI from SDL's thread.
    JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    JavaVM* vm = nullptr;
    if (env && env->GetJavaVM(&vm) == JNI_OK && JniHost::Register(env))
        host.SetBackend(std::make_unique<JniHost>(vm));
    else
        engine.log().Error("the Java host is not reachable: no ads, toasts or haptics");
#else
    if (o.host.empty() ? !o.headless : o.host == "simulated")
        host.SetBackend(std::make_unique<SimulatedHost>());
    else
        host.SetBackend(std::make_unique<NoHost>());
#endif
    VibrateHelper::Bind(&host);  // the binding lives in the engine and dies with it
    if (o.randomTaps > 0) engine.AddSystem<RandomTaps>(o.randomTaps, o.seed.value_or(1));

    if (!o.headless) {
#if DEVOUR_HAVE_SDL
        return RunWindow(engine, o, assetDir, mainStart);
#else
        std::fprintf(stderr, "devour: this build has no window; run with --headless\n");
        return 2;
#endif
    }
    // Headless has no sound device: the recording backend keeps clip lengths and plays as data.
    engine.Use<AudioSystem>().SetBackend(std::make_unique<HeadlessAudioBackend>());
    if (!BuildScene(engine, o)) return 1;
    return RunHeadless(engine, o);
}
