// Whole headless matches and full match frames, set up as the app does headless (assets,
// sounds recorded as data, no host).
//   BM_HeadlessMatchWithDrags: the arena played by the scripted finger until the match ends
//     (or 180 s); prints how many times faster than real time it runs and the heap
//     allocations per frame after the first 10 s (goal: 20,000x and none).
//   BM_MatchFrame300Enemies50Apples: one engine frame (no drawing) with 300 standing enemies
//     and 50 apples in the arena (goal: 100 us).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/ScriptedDrags.h"
#include "bench/AllocationCounter.h"
#include "bench/support/StandingCrowd.h"
#include "core/GameManager.h"
#include "core/PlayerControl.h"
#include "platform/headless/HeadlessAudioBackend.h"
#include "platform/hosts/NoHost.h"
#include "runtime/Engine.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/host/HostBridge.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/skeleton/SkeletonLibrary.h"
#include "scene/GameScene.h"

namespace {

using namespace devour;

constexpr float kFrame = 1.0f / 60;

// <folder of this program>/../assets, as the app finds its assets.
std::string AssetFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "assets").string();
}

void SetUpLikeTheApp(Engine& engine, uint64_t seed) {
    engine.log().SetEcho(false);
    engine.random().Seed(seed);
    const std::string assets = AssetFolder();
    engine.Use<SpriteAtlas>().LoadFolder(assets, engine.log());
    engine.Use<SkeletonLibrary>().SetAssetFolder(assets);
    engine.Use<AudioSystem>().SetAssetFolder(assets);
    engine.Use<AudioSystem>().SetBackend(std::make_unique<HeadlessAudioBackend>());
    engine.Use<HostBridge>().SetBackend(std::make_unique<NoHost>());
}

void BM_HeadlessMatchWithDrags(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    long framesAfterWarmUp = 0, allocationsAfterWarmUp = 0, matches = 0;
    int level = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine;
            SetUpLikeTheApp(engine, 7);
            BuildGameScene(engine, GameSceneDesc{.start = "arena"});
            ScriptedDrags drags(engine);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            long frames = 0;
            long warmAllocations = 0;
            for (; frames < 180 * 60; ++frames) {
                if (frames == 10 * 60) warmAllocations = bench::Allocations();
                drags.BeforeFrame();
                engine.Frame(kFrame);
                if (frames > 60 && GameManager::Instance() &&
                    GameManager::Instance()->State == GameState::Finish)
                    break;
            }
            wallSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.PauseTiming();
            gameSeconds += static_cast<double>(frames) * kFrame;
            if (frames > 10 * 60) {
                framesAfterWarmUp += frames - 10 * 60;
                allocationsAfterWarmUp += bench::Allocations() - warmAllocations;
            }
            if (const PlayerControl* p = PlayerControl::Instance()) level = p->level;
            ++matches;
        }
        state.ResumeTiming();
    }
    state.counters["x_real_time"] = gameSeconds / wallSeconds;
    state.counters["match_seconds"] = gameSeconds / static_cast<double>(matches);
    state.counters["ns_per_frame"] = wallSeconds * 1e9 / (gameSeconds / kFrame);
    state.counters["allocs_per_frame_after_10s"] =
        framesAfterWarmUp
            ? static_cast<double>(allocationsAfterWarmUp) / static_cast<double>(framesAfterWarmUp)
            : 0;
    state.counters["player_level"] = level;
}
BENCHMARK(BM_HeadlessMatchWithDrags)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_MatchFrame300Enemies50Apples(benchmark::State& state) {
    Engine engine;
    SetUpLikeTheApp(engine, 3);
    bench::BuildStandingCrowd(engine, 300, 50);
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);  // first-frame steps, buffers
    const long frames = bench::RunCountedFrames(state, [&] {
        PlayerControl::Instance()->invincibleTime = 1e6f;
        engine.Frame(kFrame);
    });
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(frames) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MatchFrame300Enemies50Apples);

}  // namespace

BENCHMARK_MAIN();
