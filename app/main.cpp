// The devour app: reads the command line, picks the backend and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/AppOptions.h"
#include "platform/headless/HeadlessLoop.h"
#include "runtime/Engine.h"
#include "runtime/PreferenceStore.h"
#include "scene/GameScene.h"
#include "services/DataSaveManager.h"

using namespace devour;

namespace {

int RunHeadless(Engine& engine, const AppOptions& o) {
    HeadlessLoop loop(engine, HeadlessDesc{.seconds = o.seconds.value_or(5.0)});
    const auto start = std::chrono::steady_clock::now();
    const long frames = loop.Run();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    engine.NotifyAppQuit();
    engine.log().Info("headless run: " + std::to_string(frames) + " frames, " +
                      std::to_string(engine.time().unscaledTime) + " s of game-loop time in " +
                      std::to_string(wall) + " s");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const ParseResult parsed = ParseAppOptions(argc, argv);
    if (parsed.exitCode >= 0) {
        std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
        return parsed.exitCode;
    }
    const AppOptions& o = parsed.options;

    Engine engine;
    if (!o.logFile.empty() && !engine.log().OpenFile(o.logFile)) return 2;
    if (o.seed) engine.random().Seed(*o.seed);
    engine.clock().SetOffsetSeconds(o.clockOffsetSeconds);

    const std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "devour: cannot create the data folder %s: %s\n", dataDir.c_str(),
                     ec.message().c_str());
        return 2;
    }
    // Saves live in the data folder; the enciphered keys go through the same store.
    engine.Use<PreferenceStore>().SetFolder(dataDir);
    DataSaveManager::Bind(&engine.Use<PreferenceStore>());

    if (!o.headless) {
        std::fprintf(stderr,
                     "devour: the window is not built yet; run with --headless for now "
                     "(the game loop runs without a window)\n");
        return 2;
    }
    if (!BuildGameScene(engine, GameSceneDesc{.start = o.scene.c_str()})) return 1;
    return RunHeadless(engine, o);
}
