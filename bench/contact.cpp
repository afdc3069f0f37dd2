// The player's contact checks of one physics step against 300 enemies and 50 apples spread over
// the arena, none touching the player. Prints nanoseconds per step and heap allocations per step
// (goal: none in steady play).
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "core/AppleControl.h"
#include "core/DevouringController.h"
#include "core/EnemyControl.h"
#include "core/GameManager.h"
#include "core/PlayerControl.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "scene/GameScene.h"
#include "ui/GamePanel.h"

namespace {

using namespace devour;

void Place(Engine& engine, const Template& t, Vector3 pos) {
    SceneObject& parent = DevouringController::Instance()->object();
    SceneObject& o = engine.scene().Instantiate(t, &parent, false);
    o.transform().SetPosition(pos);
    o.SetActive(true);
}

void BM_ContactCheck300Enemies50Apples(benchmark::State& state) {
    Engine engine;
    engine.log().SetEcho(false);
    BuildGameScene(engine, GameSceneDesc{.start = "match"});
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
    GameManager::Instance()->State = GameState::Playing;
    DevouringController& director = *DevouringController::Instance();
    PlayerControl& player = *PlayerControl::Instance();

    // A ring of enemies and apples outside the player's reach, in a 6 x 8 unit arena.
    Random& rnd = engine.random();
    for (int i = 0; i < 300; ++i) {
        const int level = rnd.RangeIntInclusive(1, 12);
        Place(engine, director.monstersPrefabs[static_cast<size_t>(level - 1)],
              {rnd.Range(-3, 3), rnd.Range(2.5f, 4), 0});
        SceneObject& e = *director.object().GetChild(director.object().childCount() - 1);
        e.AddComponent<EnemyControl>().Init(level, true, false);
        e.GetComponent<EnemyControl>()->CancelInvoke();
    }
    for (int i = 0; i < 50; ++i) {
        Place(engine, director.applePrefab, {rnd.Range(-3, 3), rnd.Range(-4, -2.5f), 0});
        SceneObject& a = *director.object().GetChild(director.object().childCount() - 1);
        a.AddComponent<AppleControl>().Init(true, 1);
        a.GetComponent<AppleControl>()->CancelInvoke();
    }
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
