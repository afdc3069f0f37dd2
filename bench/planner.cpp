// The automatic player's planner: one choice of its move in a match's view (a level 5 player,
// 4 bigger monsters and 10 smaller ones walking across, 6 apples), set as the bot sets it at
// skill 0.7 and at skill 1. Each iteration plans one of 64 seeded views in turn, so that the
// figure is a mean over scenes rather than one lucky layout. Prints nanoseconds per choice.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/Figures.h"
#include "bot/PathPlanner.h"
#include "runtime/Random.h"

namespace {

using namespace devour;

// Half the view at level 5, world units (the camera's size there).
constexpr Vector2 kHalfView{2.7f, 4.8f};

struct Scene {
    SeenThing player;
    std::vector<SeenThing> monsters, apples;
};

SeenThing Thing(Random& random, int level, float half, float speed) {
    SeenThing t;
    t.level = level;
    t.position = {random.Range(-kHalfView.x, kHalfView.x), random.Range(-kHalfView.y, kHalfView.y)};
    t.halfSize = {half, half * 1.1f};
    t.velocity = {random.Value() < 0.5f ? -speed : speed, 0};
    return t;
}

std::vector<Scene> Scenes() {
    Random random(19);
    std::vector<Scene> scenes(64);
    for (Scene& s : scenes) {
        s.player = Thing(random, 5, 0.6f, 0);
        s.player.position = {random.Range(-1, 1), random.Range(-2, 2)};
        for (int i = 0; i < 4; ++i)
            s.monsters.push_back(Thing(random, random.RangeIntInclusive(6, 9),
                                       random.Range(0.7f, 1.0f), random.Range(0.5f, 2.0f)));
        for (int i = 0; i < 10; ++i)
            s.monsters.push_back(Thing(random, random.RangeIntInclusive(1, 5),
                                       random.Range(0.3f, 0.6f), random.Range(0.5f, 2.0f)));
        for (int i = 0; i < 6; ++i) s.apples.push_back(Thing(random, 0, 0.2f, 0));
    }
    return scenes;
}

// The settings Bot::ChooseDirection gives the planner at this skill.
PlanSettings AtSkill(float skill) {
    const float h = kHalfView.y;
    return PlanSettings{.speed = (0.8f + 2.4f * skill) * h,
                        .horizon = 0.4f + 1.2f * skill,
                        .margin = (0.02f + 0.08f * skill) * h,
                        .directions = 6 + static_cast<int>(10 * skill)};
}

void PlanChoices(benchmark::State& state, float skill) {
    const std::vector<Scene> scenes = Scenes();
    const PlanSettings settings = AtSkill(skill);
    PathPlanner planner;
    size_t i = 0;
    float paces = 0;
    for (auto _ : state) {
        const Scene& s = scenes[i++ % scenes.size()];
        const PlannedMove move =
            planner.Choose(PlanView{s.player, s.monsters, s.apples, {0, 0}, kHalfView}, settings);
        paces += move.pace;
        benchmark::DoNotOptimize(move);
    }
    state.counters["mean_pace"] = paces / static_cast<float>(state.iterations());
}
void BM_PlannerChoiceAtSkill07(benchmark::State& state) {
    PlanChoices(state, 0.7f);
}
BENCHMARK(BM_PlannerChoiceAtSkill07);

void BM_PlannerChoiceAtSkill1(benchmark::State& state) {
    PlanChoices(state, 1);
}
BENCHMARK(BM_PlannerChoiceAtSkill1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    devour::bench::FigureReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    using devour::bench::PrintFigure;
    PrintFigure("bot_planner_choice_skill_0.7", report.MedianNs("BM_PlannerChoiceAtSkill07"), "ns",
                "-");
    PrintFigure("bot_planner_choice_skill_1", report.MedianNs("BM_PlannerChoiceAtSkill1"), "ns",
                "-");
    return 0;
}
