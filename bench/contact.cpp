// The player's contact checks of one physics step against 300 enemies and 50 apples spread over
// the arena, none touching the player. Prints nanoseconds per step and heap allocations per step
// (goal: none in steady play).
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/support/StandingCrowd.h"
#include "core/PlayerControl.h"
#include "runtime/Engine.h"
#include "scene/GameScene.h"

namespace {

using namespace devour;
using devour::bench::BuildStandingCrowd;

void BM_ContactCheck300Enemies50Apples(benchmark::State& state) {
    Engine engine;
    engine.log().SetEcho(false);
    BuildStandingCrowd(engine, 300, 50);
    PlayerControl& player = *PlayerControl::Instance();
    player.RunContactChecks();  // warm-up: scratch lists reach their size

    const long before = devour::bench::Allocations();
    long steps = 0;
    for (auto _ : state) {
        player.RunContactChecks();
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(devour::bench::Allocations() - before) / static_cast<double>(steps);
    state.counters["ns_per_step"] = benchmark::Counter(
        static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["killed"] = player.killNum;
}
BENCHMARK(BM_ContactCheck300Enemies50Apples);

// A whole frame of a running arena match (spawn loop, walkers, apples, contact checks, timers),
// after 20 s of play. Spawns allocate when they happen; the figure is the average per frame.
void BM_ArenaMatchFrame(benchmark::State& state) {
    Engine engine;
    engine.log().SetEcho(false);
    engine.random().Seed(3);
    BuildGameScene(engine, GameSceneDesc{.start = "arena"});
    for (int i = 0; i < 20 * 60; ++i) {
        PlayerControl::Instance()->invincibleTime = 1e6f;
        engine.Frame(1.0f / 60);
    }
    const long before = devour::bench::Allocations();
    long frames = 0;
    long framesWithAllocs = 0;
    for (auto _ : state) {
        const long start = devour::bench::Allocations();
        engine.Frame(1.0f / 60);
        framesWithAllocs += devour::bench::Allocations() != start ? 1 : 0;
        ++frames;
    }
    state.counters["frames_that_allocate"] = static_cast<double>(framesWithAllocs);
    state.counters["allocs_per_frame"] =
        static_cast<double>(devour::bench::Allocations() - before) / static_cast<double>(frames);
    state.counters["ns_per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ArenaMatchFrame)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
