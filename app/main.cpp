// The devour app: reads the command line, picks the backend and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/AllocationCount.h"
#include "app/AllocationsAfterWarmUp.h"
#include "app/AppOptions.h"
#include "app/BotRun.h"
#include "app/GameEngine.h"
#include "app/GameFolders.h"
#include "app/RandomTaps.h"
#include "app/ScriptedDrags.h"
#include "app/Simulation.h"
#include "app/StoreCheck.h"
#include "app/UncountedBot.h"
#include "app/UncountedHost.h"
#include "app/Version.h"
#include "app/WallTimeLimit.h"
#include "bot/Bot.h"
#include "core/PlayerControl.h"
#include "platform/headless/HeadlessAudioBackend.h"
#include "platform/headless/HeadlessLoop.h"
#include "platform/hosts/SimulatedAdPictures.h"
#include "platform/hosts/SimulatedHost.h"
#include "runtime/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/host/HostBridge.h"
#include "runtime/render/PictureDownloads.h"
#include "scene/GameScene.h"
#include "scene/ParadeScene.h"
#if DEVOUR_HAVE_SDL
#include <SDL.h>
#include <SDL_main.h>

#include "platform/sdl/FontFinder.h"
#include "platform/sdl/HttpPictureBackend.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAssetSource.h"
#include "platform/sdl/SdlFonts.h"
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

// The desktop's language off a phone: the first of the user's preferred locales, as SDL reads
// them; English when unknown (no SDL in this build, or no locale set).
content::Language DesktopLanguage() {
#if DEVOUR_HAVE_SDL && !defined(__ANDROID__)
    if (PreferredLanguageCode() == "zh") return content::Language::Chinese;
#endif
    return content::Language::English;
}

// The parade is a show scene of its own; every other choice is a start screen of the game.
bool BuildScene(Engine& engine, const AppOptions& o) {
    if (o.scene == "parade") return BuildParadeScene(engine);
    GameSceneDesc desc{.start = o.scene.c_str(),
                       .domestic = o.area == "domestic",
                       .desktopLanguage = DesktopLanguage()};
    if (o.language == "zh") desc.language = content::Language::Chinese;
    if (o.language == "en") desc.language = content::Language::English;
    return BuildGameScene(engine, desc);
}

BotOptions BotOptionsFrom(const AppOptions& o) {
    return BotOptions{.seed = o.seed.value_or(1),
                      .skill = o.botSkill,
                      .matches = o.matches,
                      .maxRevives = o.botRevives};
}

// The fonts found at start-up, when texts are drawn (null in a build without SDL).
#if DEVOUR_HAVE_SDL
using StartFonts = std::shared_ptr<SdlFonts>;
#else
using StartFonts = std::shared_ptr<void>;
#endif

int SaveScreenshotIfAsked(Engine& engine, const AppOptions& o,
                          [[maybe_unused]] const std::string& assetDir,
                          [[maybe_unused]] const StartFonts& fonts) {
    if (o.screenshot.empty()) return 0;
#if DEVOUR_HAVE_SDL
    // No window: the last frame is drawn once into a software surface.
    return SaveSoftwareScreenshot(engine, o.screenshot, o.windowWidth, o.windowHeight, assetDir,
                                  fonts)
               ? 0
               : 1;
#else
    engine.log().Error("--screenshot needs the SDL backend; this build has none");
    return 1;
#endif
}

// The count after the warm-up, in the log and with --alloc-report on standard output.
void ReportAllocations(Engine& engine, const AllocationsAfterWarmUp& allocations,
                       const AppOptions& o) {
    if (!allocations.warm()) return;
    const std::string line = allocations.Line();
    engine.log().Info(line);
    if (o.allocReport) std::printf("%s\n", line.c_str());
}

// What the desktop's stand-in host did with the interstitials the game asked for.
void LogInterstitials(Engine& engine) {
    if (auto* host = dynamic_cast<SimulatedHost*>(engine.Use<HostBridge>().backend()))
        engine.log().Info("simulated host: " + std::to_string(host->interstitialsShown()) +
                          " interstitials shown, " + std::to_string(host->interstitialsSkipped()) +
                          " not shown");
}

int RunHeadlessBot(Engine& engine, const AppOptions& o, const std::string& assetDir,
                   const StartFonts& fonts, WallTimeLimit& wallLimit) {
    // Without --seconds the bot plays until its matches are over. Its own work is not counted
    // among the game's allocations.
    AllocationsAfterWarmUp allocations;
    const BotRunResult run =
        RunBotHeadless(engine, BotOptionsFrom(o), o.seconds.value_or(1e9),
                       BotRunHooks{.addBot = [](Engine& e, const BotOptions& b) -> Bot& {
                                       return e.AddSystem<UncountedBot>(e, b);
                                   },
                                   .beforeFrame =
                                       [&allocations, &wallLimit](double t) {
                                           allocations.BeforeFrame(t);
                                           wallLimit.BeforeFrame();
                                       },
                                   .afterFrames = [&allocations] { allocations.Finish(); }});
    ReportAllocations(engine, allocations, o);
    LogInterstitials(engine);
    int status = SaveScreenshotIfAsked(engine, o, assetDir, fonts);
    engine.NotifyAppQuit();
    if (!o.summary.empty() && !WriteBotRecords(run.records, o.summary)) {
        std::fprintf(stderr, "devour: cannot write %s\n", o.summary.c_str());
        status = 1;
    }
    std::printf("%s\n", BotSummaryLine(run).c_str());
    return status;
}

int RunHeadless(Engine& engine, const AppOptions& o, const std::string& assetDir,
                const StartFonts& fonts, WallTimeLimit& wallLimit) {
    if (o.bot) return RunHeadlessBot(engine, o, assetDir, fonts, wallLimit);
    // A wall-time limit alone sets the length: the loop time is then unbounded.
    HeadlessLoop loop(
        engine, HeadlessDesc{.seconds = o.seconds.value_or(o.wallSeconds ? kMaxSeconds : 5.0)});
    ScriptedDrags drags(engine);
    // Heap allocations are counted from the end of the warm-up (scene built, first spawns).
    AllocationsAfterWarmUp allocations;
    loop.SetBeforeFrame([&](double loopSeconds) {
        allocations.BeforeFrame(loopSeconds);
        if (o.drags) drags.BeforeFrame();
        wallLimit.BeforeFrame();
    });
    const auto start = std::chrono::steady_clock::now();
    const long frames = loop.Run();
    allocations.Finish();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    engine.log().Info("headless run: " + std::to_string(frames) + " frames, " +
                      std::to_string(engine.time().unscaledTime) + " s of game-loop time in " +
                      std::to_string(wall) + " s");
    ReportAllocations(engine, allocations, o);
    if (o.drags) {
        const PlayerControl* player = PlayerControl::Instance();
        engine.log().Info("scripted drags: " + std::to_string(drags.framesDragged()) +
                          " frames dragged, " + std::to_string(drags.presses()) + " presses" +
                          (player ? ", player level " + std::to_string(player->level) +
                                        ", experience " + std::to_string(player->experience) +
                                        ", kills " + std::to_string(player->killNum)
                                  : std::string()));
    }
    LogInterstitials(engine);
    const int status = SaveScreenshotIfAsked(engine, o, assetDir, fonts);
    engine.NotifyAppQuit();
    return status;
}

#if DEVOUR_HAVE_SDL
SdlAppDesc WindowDesc(const AppOptions& o) {
    SdlAppDesc desc;
    desc.windowWidth = o.windowWidth;
    desc.windowHeight = o.windowHeight;
    return desc;
}

// Builds the window's scene and runs its first, undrawn update (before the device opens: it need
// not exist yet). -1 when ready, else the exit status.
int PrepareWindow(Engine& engine, const AppOptions& o, const StartFonts& fonts) {
    UseSdlAudio(engine);
    // The host's native ads carry pictures on web addresses (behind the stand-in's own).
    PictureDownloads& pictures = engine.Use<PictureDownloads>();
    if (auto* own = dynamic_cast<SimulatedAdPictures*>(pictures.backend()))
        own->SetNext(std::make_unique<HttpPictureBackend>());
    else
        pictures.SetBackend(std::make_unique<HttpPictureBackend>());
    if (!BuildScene(engine, o)) return 1;
    if (o.bot) engine.AddSystem<UncountedBot>(engine, BotOptionsFrom(o));
    SdlAppDesc desc = WindowDesc(o);
    desc.fonts = fonts;
    PrepareSdlWindow(engine, desc);
    return -1;
}

int RunWindow(Engine& engine, const AppOptions& o, const std::string& assetDir,
              const StartFonts& fonts, std::chrono::steady_clock::time_point mainStart,
              WallTimeLimit& wallLimit, SdlDevice device) {
    Bot* bot = engine.FindSystem<UncountedBot>();
    const bool* stop = bot ? bot->doneFlag() : nullptr;
    const auto start = std::chrono::steady_clock::now();
    // The game's allocations per frame: the graphics driver's own (and the bot's) left out.
    AllocationsAfterWarmUp allocations;
    // Runs the quit steps when the window closes, the time is up or the bot is done.
    const int status = RunSdlWindow(
        engine,
        SdlAppDesc{.windowWidth = o.windowWidth,
                   .windowHeight = o.windowHeight,
                   .seconds = o.seconds.value_or(0),
                   .screenshot = o.screenshot,
                   // SDL keeps its own copy of the icon: the 128-pixel one is plenty for a
                   // title bar or a task switcher, a quarter of the 256-pixel one's memory.
                   .iconPath = assetDir + "/icons/devour_128.png",
                   .assetDir = assetDir,
                   .fonts = fonts,
                   .mainStart = mainStart,
                   .stop = stop,
                   .driverWatch = [](bool inDriver) { SetAllocationsCounted(!inDriver); },
                   .beforeFrame =
                       [&allocations, &wallLimit](double t) {
                           allocations.BeforeFrame(t);
                           wallLimit.BeforeFrame();
                       },
                   .afterFrames = [&allocations] { allocations.Finish(); }},
        std::move(device));
    ReportAllocations(engine, allocations, o);
    LogInterstitials(engine);
    if (bot) {
        const BotRunResult run{
            .records = bot->records(),
            .unfinished = bot->unfinished(),
            .digest = bot->digest().Hex(),
            .gameSeconds = engine.time().unscaledTime,
            .wallSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
        if (!o.summary.empty()) WriteBotRecords(run.records, o.summary);
        std::printf("%s\n", BotSummaryLine(run).c_str());
    }
    return status;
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

// What the platform sets up before the engine reads anything: on the phone, the APK's assets.
std::function<void(Engine&)> PreparePlatform([[maybe_unused]] const std::string& assetDir) {
#if DEVOUR_HAVE_SDL && defined(__ANDROID__)
    return [assetDir](Engine& engine) {
        engine.Use<Assets>().SetSource(std::make_unique<SdlAssetSource>(assetDir));
    };
#else
    return {};
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const auto mainStart = std::chrono::steady_clock::now();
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

#if DEVOUR_HAVE_SDL && defined(__ANDROID__)
    // On the phone the assets are packed in the APK under devour/, where only SDL reads them.
    const std::string assetDir = o.assetDir.empty() ? "devour" : o.assetDir;
#else
    const std::string assetDir =
        o.assetDir.empty() ? DefaultAssetDir(ProgramDir(argv[0])) : o.assetDir;
    if (std::string problem = CheckAssetDir(assetDir, GameVersion()); !problem.empty())
        return Fail(problem);
#endif
    if (o.sim) {
        // Nothing reads the count, and one counter bumped by every match's thread at each
        // allocation is a cache line the cores fight over.
        SetAllocationsCounted(false);
        return RunSimulation(o, assetDir);
    }
    const std::string dataDir = o.dataDir.empty() ? DataDir() : o.dataDir;
    if (o.resetProgress) return ResetProgress(dataDir);
    if (std::string problem = PrepareDataDir(dataDir); !problem.empty()) return Fail(problem);

    // Saves in the data folder, the assets, and the host of ads and toasts: the desktop
    // stand-in in the window and for the bot (which watches its videos), none headless, unless
    // --host says otherwise.
    const bool simulated = o.host.empty() ? (!o.headless || o.bot) : o.host == "simulated";
    std::optional<GameEngine> game;
    // Found once, when texts are drawn: checked here, then drawn with.
    StartFonts fonts;
    // Builds the game: -1 when it is ready, else the exit status.
    auto build = [&]() -> int {
        game.emplace(GameEngineDesc{.dataDir = dataDir,
                                    .assetDir = assetDir,
                                    .logFile = o.logFile,
                                    .simulatedHost = simulated,
                                    .interstitials = o.interstitials,
                                    .seed = o.seed,
                                    .clockOffsetSeconds = o.clockOffsetSeconds,
                                    .prepare = PreparePlatform(assetDir)});
        if (!game->ok()) return 2;
        Engine& engine = game->engine();
        // The same stand-in, its own work left out of --alloc-report's count as a phone's host is.
        if (simulated) {
            auto host = std::make_unique<UncountedHost>();
            host->showInterstitials = o.interstitials;
            engine.Use<HostBridge>().SetBackend(std::move(host));
        }
#if DEVOUR_HAVE_SDL
        // Texts are drawn in the window and into a screenshot; a pure headless run draws none.
        if (!o.headless || !o.screenshot.empty()) {
            fonts = std::make_shared<SdlFonts>(
                engine.log(),
                FontSource{.assets = &engine.Use<Assets>().source(), .folder = assetDir});
            if (std::string problem = CheckSdlFonts(*fonts, engine.log()); !problem.empty())
                return Fail(problem);
        }
#endif
        if (o.randomTaps > 0) engine.AddSystem<RandomTaps>(o.randomTaps, o.seed.value_or(1));
        return -1;
    };
#if DEVOUR_HAVE_SDL && !defined(__ANDROID__)
    if (!o.headless) {
        // Opening the window's device is the longest step before the first frame: the game is
        // built, and its first frame prepared, on a helper thread meanwhile. Then the engine is
        // handed over to this thread, which runs it from there on.
        int status = -1;
        std::thread builder([&] {
            status = build();
            if (status < 0) status = PrepareWindow(game->engine(), o, fonts);
            if (game) game->engine().LeaveThread();
        });
        SdlDevice device = OpenSdlDevice(WindowDesc(o));
        builder.join();
        if (game) game->engine().JoinThread();
        if (status >= 0) return status;
        // Counted from the start of the process: the whole run lasts about --wall-seconds.
        WallTimeLimit wallLimit(game->engine(), o.wallSeconds, mainStart);
        return RunWindow(game->engine(), o, assetDir, fonts, mainStart, wallLimit,
                         std::move(device));
    }
#endif
    if (const int status = build(); status >= 0) return status;
    Engine& engine = game->engine();
#if DEVOUR_HAVE_JNI && defined(__ANDROID__)
    // On the phone the host is the Java side of the app, reached over JNI from SDL's thread.
    JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    JavaVM* vm = nullptr;
    if (env && env->GetJavaVM(&vm) == JNI_OK && JniHost::Register(env))
        engine.Use<HostBridge>().SetBackend(std::make_unique<JniHost>(vm));
    else
        engine.log().Error("the Java host is not reachable: no ads, toasts or haptics");
#endif
    // Counted from the start of the process: the whole run lasts about --wall-seconds.
    WallTimeLimit wallLimit(engine, o.wallSeconds, mainStart);

    if (!o.headless) {
#if DEVOUR_HAVE_SDL
        if (const int status = PrepareWindow(engine, o, fonts); status >= 0) return status;
        return RunWindow(engine, o, assetDir, fonts, mainStart, wallLimit,
                         OpenSdlDevice(WindowDesc(o)));
#else
        std::fprintf(stderr, "devour: this build has no window; run with --headless\n");
        return 2;
#endif
    }
    // Headless has no sound device: the recording backend keeps clip lengths and plays as data.
    engine.Use<AudioSystem>().SetBackend(std::make_unique<HeadlessAudioBackend>());
    if (!BuildScene(engine, o)) return 1;
    return RunHeadless(engine, o, assetDir, fonts, wallLimit);
}
